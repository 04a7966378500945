// UTF-8 <-> UTF-16 for the command-line tool, which talks to a terminal.
#ifndef TARNWICK_TOOLS_UTF8_H_
#define TARNWICK_TOOLS_UTF8_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick_tools {

// Well-formed UTF-8 only: a stray, overlong or cut byte sequence, an encoded
// surrogate or a code point beyond U+10FFFF gives nothing, and `bad_offset`
// the offset of the byte where the fault starts. Code points above U+FFFF
// become surrogate pairs.
std::optional<std::u16string> DecodeUtf8(std::string_view bytes, std::size_t& bad_offset);

// Lone surrogates come out as U+FFFD.
std::string Utf16ToUtf8(std::u16string_view units);

}  // namespace tarnwick_tools

#endif  // TARNWICK_TOOLS_UTF8_H_
