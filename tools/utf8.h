// UTF-8 <-> UTF-16 for the command-line tools, which talk to a terminal.
#ifndef TARNWICK_TOOLS_UTF8_H_
#define TARNWICK_TOOLS_UTF8_H_

#include <string>
#include <string_view>

namespace tarnwick_tools {

// Malformed bytes become U+FFFD; code points above U+FFFF become pairs.
std::u16string Utf8ToUtf16(std::string_view bytes);

// Lone surrogates come out as U+FFFD.
std::string Utf16ToUtf8(std::u16string_view units);

}  // namespace tarnwick_tools

#endif  // TARNWICK_TOOLS_UTF8_H_
