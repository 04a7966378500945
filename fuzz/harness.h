// What the fuzz harnesses share: turning fuzz bytes into UTF-16 text, a
// deterministic source of choices, the output-buffer protocol driven through
// the checkers of tests/support, and the check of sanitized text. A broken
// check prints what broke and aborts, so the fuzzer keeps the input as a
// finding.
#ifndef TARNWICK_FUZZ_HARNESS_H_
#define TARNWICK_FUZZ_HARNESS_H_

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "caller_buffer_checks.h"
#include "model.h"
#include "tarnwick_helper.h"

namespace fuzz {

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "\n*** broken invariant at %s:%d: %s\n", file, line, what);
  std::fflush(stderr);
  std::abort();
}

#define FUZZ_CHECK(cond)                                  \
  do {                                                    \
    if (!(cond)) ::fuzz::Fail(#cond, __FILE__, __LINE__); \
  } while (0)

// Texts up to this many units are also judged against the plain model, which
// may rescan per position; longer ones get the linear checks only.
constexpr std::size_t kModelLimit = 2048;
// Texts longer than this get fewer calls per input, so that a linear pass
// over a megabyte stays well inside the fuzzer's time limit per input.
constexpr std::size_t kLongText = 65536;

// The separators of the structured inputs: 0x1E ends a record or a field
// group, 0x1F separates the fields of a record, 0x1D ends the profile.
constexpr std::uint8_t kRecordEnd = 0x1E;
constexpr std::uint8_t kFieldEnd = 0x1F;
constexpr std::uint8_t kProfileEnd = 0x1D;
// A text that starts with 0x1C 0x1C and a size byte k is the rest repeated to
// 2^(10 + k % 9) units (1 Ki to 256 Ki): long adversarial texts from short
// inputs, so that a pass that is not linear shows up as a timeout (a
// quadratic pass over 256 Ki units takes far longer than the time limit).
constexpr std::uint8_t kRepeatMark = 0x1C;

// Lenient UTF-8: complete sequences give their units (three-byte ones reach
// every 16-bit unit, lone surrogates included; four-byte ones a surrogate
// pair); any other byte stands for the unit of the same value.
inline std::u16string DecodeUtf8(const std::uint8_t* data, std::size_t size) {
  std::u16string out;
  out.reserve(size);
  std::size_t i = 0;
  auto continuation = [&](std::size_t k) { return i + k < size && (data[i + k] & 0xC0) == 0x80; };
  while (i < size) {
    const std::uint8_t b = data[i];
    if (b >= 0xC0 && b < 0xE0 && continuation(1)) {
      out += static_cast<char16_t>(((b & 0x1F) << 6) | (data[i + 1] & 0x3F));
      i += 2;
    } else if (b >= 0xE0 && b < 0xF0 && continuation(1) && continuation(2)) {
      out += static_cast<char16_t>(((b & 0x0F) << 12) | ((data[i + 1] & 0x3F) << 6) |
                                   (data[i + 2] & 0x3F));
      i += 3;
    } else if (b >= 0xF0 && b < 0xF8 && continuation(1) && continuation(2) && continuation(3)) {
      const std::uint32_t cp = ((b & 0x07u) << 18) | ((data[i + 1] & 0x3Fu) << 12) |
                               ((data[i + 2] & 0x3Fu) << 6) | (data[i + 3] & 0x3Fu);
      const std::uint32_t v = (cp - 0x10000u) & 0xFFFFFu;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
      i += 4;
    } else {
      out += static_cast<char16_t>(b);
      i += 1;
    }
  }
  return out;
}

// The text part of an input, with the repeat form expanded.
inline std::u16string TextFromBytes(const std::uint8_t* data, std::size_t size) {
  if (size >= 3 && data[0] == kRepeatMark && data[1] == kRepeatMark) {
    const std::u16string pattern = DecodeUtf8(data + 3, size - 3);
    if (pattern.empty()) return {};
    const std::size_t target = std::size_t{1} << (10 + data[2] % 9);
    std::u16string out;
    out.reserve(target);
    while (out.size() < target) out.append(pattern, 0, target - out.size());
    return out;
  }
  return DecodeUtf8(data, size);
}

// The part of a text that a C entry point sees: up to its first NUL.
inline std::u16string CPart(const std::u16string& text) { return text.substr(0, text.find(u'\0')); }

// Choices that the input fixes but does not spell out (capacities, sample
// positions): the same input always makes the same calls.
class Choices {
 public:
  Choices(const std::uint8_t* data, std::size_t size) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    state_ = h;
  }
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A value in [lo, hi].
  std::int64_t Between(std::int64_t lo, std::int64_t hi) {
    return lo + static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
  }

 private:
  std::uint64_t state_;
};

// A check from tests/support that found a fault aborts like FUZZ_CHECK.
inline void RequireNoFault(const caller_buffer_checks::Fault& fault, const char* what,
                           const char* file, int line) {
  if (fault) Fail((std::string(what) + ": " + *fault).c_str(), file, line);
}

#define FUZZ_NO_FAULT(check) ::fuzz::RequireNoFault((check), #check, __FILE__, __LINE__)

// A refused call (a null text or profile) returns 0 and writes nothing.
template <typename Call>
void CheckRefused(Call call) {
  FUZZ_NO_FAULT(caller_buffer_checks::CheckRefused(call));
}

// Calls a text-returning entry point, given as call(out, capacity), the ways a
// client may, and checks the output-buffer protocol on each: the same result
// (full length + 1) for every capacity, at most capacity - 1 units and a NUL
// written, nothing else touched, and the same text whatever the capacity.
// Buffers have exactly the capacity passed, so that AddressSanitizer catches
// a write past it. With `every_capacity`, a short result is also read back at
// every capacity. A long input (`input_length` above kLongText) gets two calls
// only: a random capacity first, then exactly the size that call reported.
template <typename Call>
std::u16string CheckOutputProtocol(Call call, Choices& choices, bool every_capacity,
                                   std::size_t input_length) {
  using caller_buffer_checks::CheckWrite;
  using caller_buffer_checks::kGuardUnit;
  if (input_length > kLongText) {
    const std::int64_t most = std::min<std::int64_t>(INT_MAX, 2 * input_length + 2);
    const int capacity = static_cast<int>(choices.Between(1, most));
    std::vector<char16_t> some(static_cast<std::size_t>(capacity), kGuardUnit);
    const int n = call(some.data(), capacity);
    FUZZ_CHECK(n >= 1);
    std::vector<char16_t> full(static_cast<std::size_t>(n), kGuardUnit);
    FUZZ_CHECK(call(full.data(), n) == n);
    FUZZ_CHECK(full[n - 1] == 0);
    const std::u16string text(full.data(), static_cast<std::size_t>(n) - 1);
    FUZZ_NO_FAULT(caller_buffer_checks::CheckWritten(some, capacity, text));
    return text;
  }

  // The size query (a null buffer takes no capacity, whatever is passed),
  // then the whole text into a buffer of exactly the size asked for.
  const int size_capacities[] = {0, -1, INT_MIN, 7, INT_MAX};
  const caller_buffer_checks::WholeResult whole =
      caller_buffer_checks::ReadWhole(call, size_capacities[choices.Next() % 5]);
  FUZZ_NO_FAULT(whole.fault);
  const std::u16string& text = whole.text;

  // A usable buffer with no room: nothing written.
  const int no_room[] = {0, -1, -5, INT_MIN};
  FUZZ_NO_FAULT(CheckWrite(call, text, no_room[choices.Next() % 4], 4));

  const int n = static_cast<int>(text.size()) + 1;
  if (every_capacity && n <= 64) {
    for (int capacity = 1; capacity <= n + 2; ++capacity) {
      FUZZ_NO_FAULT(CheckWrite(call, text, capacity, 0));
    }
  } else {
    // A random capacity up to the full size (a truncated copy), or just past it.
    const int capacity = static_cast<int>(choices.Between(1, n < INT_MAX - 3 ? n + 2 : n));
    FUZZ_NO_FAULT(CheckWrite(call, text, capacity, 0));
  }
  return text;
}

// What every sanitized text looks like: no markup brackets, invisible format
// characters, Braille, no-break spaces or control characters; single spaces
// only, none at either end. `allowed_control` is one control unit that may
// stay (the finished text's U+001F), or 0.
inline void CheckSanitized(const std::u16string& text, char16_t allowed_control) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    FUZZ_CHECK(c != u'<' && c != u'>');
    FUZZ_CHECK(!model::IsTransparentFormat(c));
    FUZZ_CHECK(!(c >= 0x2800 && c <= 0x28FF) && c != 0x00A0 && c != 0x202F);
    FUZZ_CHECK(c >= 0x20 || (allowed_control != 0 && c == allowed_control));
    FUZZ_CHECK(!(c == u' ' && i > 0 && text[i - 1] == u' '));
  }
  if (!text.empty()) {
    FUZZ_CHECK(!model::IsSpace(text.front()));
    FUZZ_CHECK(!model::IsSpace(text.back()));
  }
}

// NUL-terminated copy of a text for a C call; the text may hold NULs of its
// own, and the library must stop at the first one.
inline std::u16string WithNul(const std::u16string& text) { return text + u'\0'; }

}  // namespace fuzz

#endif  // TARNWICK_FUZZ_HARNESS_H_
