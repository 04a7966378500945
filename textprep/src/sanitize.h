// Cleaning of markup, invisible characters, controls and surplus whitespace.
#ifndef TARNWICK_HELPER_SANITIZE_H_
#define TARNWICK_HELPER_SANITIZE_H_

#include <string>
#include <string_view>

namespace tarnwick_helper {

// Every '<' and '>' becomes a space; a '<' that has a '>' somewhere after it
// opens a tag whose content is dropped. An unclosed '<' drops nothing.
std::u16string StripTags(std::u16string_view text);

// Tab, LF, CR and space runs become one space; the ends are trimmed.
std::u16string CollapseSpaces(std::u16string_view text);

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_SANITIZE_H_
