// The strings of reading a profile document: its UTF-8 strings as the
// library's UTF-16, and the places and names its messages show, each always
// one well-formed line whatever the document holds.
#ifndef TARNWICK_HELPER_PROFILE_DOCUMENT_TEXT_H_
#define TARNWICK_HELPER_PROFILE_DOCUMENT_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnwick_helper {

// Of bytes the parser has validated as UTF-8.
std::u16string Utf16Of(std::string_view bytes);

// Malformed bytes and control characters shown as <0xFF>.
std::string WellFormed(std::string_view bytes);

// A member's name as it stands when it is a plain word, else quoted.
std::string MemberName(const std::string& name);

// "U+2116".
std::string CodeName(std::uint32_t code);

// "name[index]".
std::string Indexed(const std::string& name, std::size_t index);

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_PROFILE_DOCUMENT_TEXT_H_
