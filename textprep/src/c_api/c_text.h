// Text crossing the C boundary: NUL-terminated input and the output-buffer
// protocol shared by every text-returning entry point.
#ifndef TARNWICK_HELPER_C_API_C_TEXT_H_
#define TARNWICK_HELPER_C_API_C_TEXT_H_

#include <string>
#include <string_view>

#include "tarnwick_helper.h"

namespace tarnwick_helper {

static_assert(sizeof(tarnwick_helper_char) == sizeof(char16_t),
              "the C text type must be 16-bit code units");

// The units of a NUL-terminated text, up to its first NUL; null gives empty.
std::u16string_view ViewFromC(const tarnwick_helper_char* text);
inline std::u16string TextFromC(const tarnwick_helper_char* text) {
  return std::u16string(ViewFromC(text));
}

// Copies at most capacity - 1 units and a NUL into out (when out is non-null
// and capacity > 0) and returns length + 1, or 0 when that does not fit in an
// int (nothing is written then).
int DeliverText(const std::u16string& result, tarnwick_helper_char* out, int capacity);

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_C_API_C_TEXT_H_
