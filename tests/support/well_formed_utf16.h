// Whether a text is well-formed UTF-16: every high surrogate is followed by a
// low one, and no low surrogate stands alone.
#ifndef TARNWICK_TESTS_SUPPORT_WELL_FORMED_UTF16_H_
#define TARNWICK_TESTS_SUPPORT_WELL_FORMED_UTF16_H_

#include <cstddef>
#include <string_view>

namespace tarnwick_testing {

inline bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

inline bool IsWellFormedUtf16(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      ++i;
    } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace tarnwick_testing

#endif  // TARNWICK_TESTS_SUPPORT_WELL_FORMED_UTF16_H_
