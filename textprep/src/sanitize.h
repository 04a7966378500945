// Cleaning of markup, invisible characters, controls and surplus whitespace.
//
//   Sanitize, StripTags, CollapseSpaces (SanitizeInput is public)
#ifndef TARNWICK_HELPER_SANITIZE_H_
#define TARNWICK_HELPER_SANITIZE_H_

#include <string>
#include <string_view>

namespace tarnwick_helper {

// SanitizeInput, writing into `out`, whose room is reused.
std::u16string Sanitize(std::u16string_view text, bool parentheses_as_spaces,
                        std::u16string out = {});

// Every '<' and '>' becomes a space; a '<' that has a '>' somewhere after it
// opens a tag whose content is dropped. An unclosed '<' drops nothing.
std::u16string StripTags(std::u16string_view text, std::u16string out = {});

// Tab, LF, CR and space runs become one space; the ends are trimmed. Works in
// the text's own room.
std::u16string CollapseSpaces(std::u16string text);

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_SANITIZE_H_
