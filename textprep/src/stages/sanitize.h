// Cleaning of markup, invisible characters, controls and surplus whitespace.
//
//   Sanitize, StripTags, CollapseSpaces (SanitizeInput is public)
#ifndef TARNWICK_HELPER_STAGES_SANITIZE_H_
#define TARNWICK_HELPER_STAGES_SANITIZE_H_

#include <string>
#include <string_view>

#include "edits/edits.h"

namespace tarnwick_helper {

// SanitizeInput, writing into `out`, whose room is reused.
template <typename Edits = NoEdits>
std::u16string Sanitize(std::u16string_view text, bool parentheses_as_spaces,
                        std::u16string out = {}, Edits edits = {});

// Every '<' and '>' becomes a space; a '<' that has a '>' somewhere after it
// opens a tag whose content is dropped. An unclosed '<' drops nothing.
template <typename Edits = NoEdits>
std::u16string StripTags(std::u16string_view text, std::u16string out = {}, Edits edits = {});

// Tab, LF, CR and space runs become one space; the ends are trimmed. Works in
// the text's own room.
template <typename Edits = NoEdits>
std::u16string CollapseSpaces(std::u16string text, Edits edits = {});

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_STAGES_SANITIZE_H_
