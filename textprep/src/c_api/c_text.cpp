/*
 * Turns NUL-terminated C text into views and copies results out to a caller's buffer.
 */
#include "c_api/c_text.h"

#include <algorithm>
#include <climits>

namespace tarnwick_helper {

std::u16string_view ViewFromC(const tarnwick_helper_char* text) {
  if (text == nullptr) return {};
  return std::u16string_view(reinterpret_cast<const char16_t*>(text));
}

int DeliverText(const std::u16string& result, tarnwick_helper_char* out, int capacity) {
  if (result.size() >= static_cast<std::size_t>(INT_MAX)) return 0;
  if (out != nullptr && capacity > 0) {
    const std::size_t copied = std::min(static_cast<std::size_t>(capacity) - 1, result.size());
    std::copy_n(result.data(), copied, reinterpret_cast<char16_t*>(out));
    out[copied] = 0;
  }
  // The full size is returned even when the copy was cut: "abcd" with capacity 3 writes "ab" and a
  // NUL and returns 5.
  return static_cast<int>(result.size() + 1);
}

}  // namespace tarnwick_helper
