// Checkers of the C interface's caller-buffer protocols, shared by the unit
// tests, the DLL test under wine64 and the fuzz harnesses. A checker calls an
// entry point the way a client may and returns a description of the first
// fault it finds, or nothing; each user reports it its own way (a test
// assertion, a fuzzer abort). Header-only and free of test frameworks, so
// that the gcc, clang and mingw builds all take it as it is.
//
// Text results: a call (out, capacity) returns the full length + 1; with a
// buffer and capacity > 0 it writes at most capacity - 1 units and a NUL,
// nothing beyond; a refused call (a required input null) returns 0 and
// writes nothing.
//
// Chunk arrays: a call (ends, pauses, capacity) returns the chunk count; with
// both arrays and capacity > 0 it fills the first min(capacity, count)
// entries of each, nothing else; otherwise it writes nothing.
#ifndef TESTS_SUPPORT_CALLER_BUFFER_CHECKS_H_
#define TESTS_SUPPORT_CALLER_BUFFER_CHECKS_H_

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tarnwick_helper.h"

namespace caller_buffer_checks {

using Unit = tarnwick_helper_char;
using Text = std::basic_string<Unit>;
// What is wrong, or nothing.
using Fault = std::optional<std::string>;

// What a buffer holds where the call must not write. Results may hold any
// unit, but one that lands exactly on the guard where nothing may be written
// is as unlikely as it is harmless.
inline constexpr Unit kGuardUnit = static_cast<Unit>(0xBEEF);
inline constexpr int kGuardInt = -0x4B1D;

// A text as ASCII with \uXXXX escapes (the first `limit` units), so that a
// report reads the same on any console.
inline std::string Printable(const Unit* text, std::size_t length, std::size_t limit = 200) {
  std::string shown = "\"";
  for (std::size_t i = 0; i < length && i < limit; ++i) {
    const unsigned unit = static_cast<unsigned>(text[i]) & 0xFFFFu;
    if (unit >= 0x20 && unit < 0x7F && unit != '"' && unit != '\\') {
      shown += static_cast<char>(unit);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", unit);
      shown += escaped;
    }
  }
  shown += "\"";
  if (length > limit) shown += "...(" + std::to_string(length) + " units)";
  return shown;
}

inline std::string Printable(const Text& text) { return Printable(text.data(), text.size()); }

// ---------------------------------------------------------------------------
// Text results

// The text a buffer of `capacity` units must hold after a call whose full
// result is `expected` (capacity > 0): its first min(capacity - 1, length)
// units, a NUL, and the guard in every other unit of `buffer`.
inline Fault CheckWritten(const std::vector<Unit>& buffer, int capacity, const Text& expected) {
  const std::size_t copied = std::min(static_cast<std::size_t>(capacity) - 1, expected.size());
  for (std::size_t i = 0; i < copied; ++i) {
    if (buffer[i] != expected[i]) {
      return "wrote " + Printable(buffer.data(), copied) + ", expected " +
             Printable(expected.data(), copied);
    }
  }
  if (buffer[copied] != Unit{0}) return "no NUL at [" + std::to_string(copied) + "]";
  for (std::size_t i = copied + 1; i < buffer.size(); ++i) {
    if (buffer[i] != kGuardUnit) return "wrote beyond [" + std::to_string(copied) + "]";
  }
  return std::nullopt;
}

// One call into a guard-filled buffer of max(capacity, 0) + spare units (at
// least one): it returns the full length + 1 and writes exactly what
// CheckWritten allows, or nothing when capacity <= 0. A spare of 0 leaves a
// write past the capacity to AddressSanitizer.
template <typename Call>
Fault CheckWrite(const Call& call, const Text& expected, int capacity, std::size_t spare) {
  const std::size_t room = capacity > 0 ? static_cast<std::size_t>(capacity) : 0;
  std::vector<Unit> buffer(std::max<std::size_t>(room + spare, 1), kGuardUnit);
  const int full = static_cast<int>(expected.size()) + 1;
  const auto what = [capacity] { return "capacity " + std::to_string(capacity) + ": "; };
  const int returned = call(buffer.data(), capacity);
  if (returned != full) {
    return what() + "returned " + std::to_string(returned) + ", expected " + std::to_string(full);
  }
  if (capacity <= 0) {
    for (const Unit unit : buffer) {
      if (unit != kGuardUnit) return what() + "wrote into the buffer";
    }
    return std::nullopt;
  }
  if (Fault fault = CheckWritten(buffer, capacity, expected)) return what() + *fault;
  return std::nullopt;
}

// A size query, a null buffer with any capacity, returns the full length + 1.
template <typename Call>
Fault CheckSizeQuery(const Call& call, const Text& expected, int capacity) {
  const int full = static_cast<int>(expected.size()) + 1;
  const int returned = call(nullptr, capacity);
  if (returned == full) return std::nullopt;
  return "null buffer, capacity " + std::to_string(capacity) + ": returned " +
         std::to_string(returned) + ", expected " + std::to_string(full);
}

// The whole result read as a client does: the size query, then a buffer of
// exactly that size. `text` is meaningful when `fault` is empty.
struct WholeResult {
  Text text;
  Fault fault;
};

template <typename Call>
WholeResult ReadWhole(const Call& call, int query_capacity = 0) {
  const int size = call(nullptr, query_capacity);
  if (size < 1) return {{}, "the size query returned " + std::to_string(size)};
  std::vector<Unit> buffer(static_cast<std::size_t>(size), kGuardUnit);
  const int again = call(buffer.data(), size);
  if (again != size) {
    return {{},
            "the size query returned " + std::to_string(size) + ", the call with a buffer " +
                "of that size " + std::to_string(again)};
  }
  if (buffer.back() != Unit{0}) return {{}, "no NUL at the end of a buffer of the size asked for"};
  return {Text(buffer.data(), buffer.size() - 1), std::nullopt};
}

// The whole protocol for one input whose result is `expected`: size queries
// with any capacity, and writes at the edges (no room, one unit, a negative
// or the least capacity, a short buffer, one short, exact, one more, large).
template <typename Call>
Fault CheckOutputBuffer(const Call& call, const Text& expected) {
  for (const int capacity : {0, 8, 50, -1, INT_MIN, INT_MAX}) {
    if (Fault fault = CheckSizeQuery(call, expected, capacity)) return fault;
  }
  const int full = static_cast<int>(expected.size()) + 1;
  for (const int capacity : {0, 1, -1, -5, INT_MIN, 4, full - 1, full, full + 1, full + 40}) {
    if (Fault fault = CheckWrite(call, expected, capacity, 16)) return fault;
  }
  return std::nullopt;
}

// A refused call returns 0 and writes nothing, with a buffer or without.
template <typename Call>
Fault CheckRefused(const Call& call) {
  std::vector<Unit> buffer(8, kGuardUnit);
  const int returned = call(buffer.data(), 8);
  if (returned != 0) return "returned " + std::to_string(returned) + ", expected 0";
  if (buffer != std::vector<Unit>(8, kGuardUnit)) return "wrote into the buffer";
  const int without = call(nullptr, 0);
  if (without != 0) {
    return "without a buffer returned " + std::to_string(without) + ", expected 0";
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------
// Chunk arrays

enum class Arrays { kBoth, kNoEnds, kNoPauses, kNeither };

// The entries of an array, "-" for the guard (the first `limit` of them).
inline std::string ShowInts(const std::vector<int>& values, std::size_t limit = 32) {
  std::string shown = "[";
  for (std::size_t i = 0; i < values.size() && i < limit; ++i) {
    if (i > 0) shown += " ";
    shown += values[i] == kGuardInt ? "-" : std::to_string(values[i]);
  }
  if (values.size() > limit) shown += " ...";
  return shown + "]";
}

// One call with guard-filled arrays of max(capacity, 0) + spare entries (at
// least one), or null ones as `arrays` says: it returns the count of
// `ends` and writes the first min(capacity, count) entries of `ends` and
// `pauses` when it has both arrays, nothing otherwise.
template <typename Call>
Fault CheckChunkWrite(const Call& call, const std::vector<int>& ends,
                      const std::vector<int>& pauses, int capacity, Arrays arrays,
                      std::size_t spare) {
  const std::size_t room = capacity > 0 ? static_cast<std::size_t>(capacity) : 0;
  const std::size_t size = std::max<std::size_t>(room + spare, 1);
  std::vector<int> got_ends(size, kGuardInt);
  std::vector<int> got_pauses(size, kGuardInt);
  const bool with_ends = arrays == Arrays::kBoth || arrays == Arrays::kNoPauses;
  const bool with_pauses = arrays == Arrays::kBoth || arrays == Arrays::kNoEnds;
  const auto what = [&] {
    return "capacity " + std::to_string(capacity) + (with_ends ? "" : ", null ends") +
           (with_pauses ? "" : ", null pauses") + ": ";
  };
  const int count = static_cast<int>(ends.size());
  const int returned = call(with_ends ? got_ends.data() : nullptr,
                            with_pauses ? got_pauses.data() : nullptr, capacity);
  if (returned != count) {
    return what() + "returned " + std::to_string(returned) + ", expected " + std::to_string(count);
  }
  std::vector<int> want_ends(size, kGuardInt);
  std::vector<int> want_pauses(size, kGuardInt);
  if (arrays == Arrays::kBoth) {
    const std::size_t written = std::min(room, ends.size());
    std::copy(ends.begin(), ends.begin() + written, want_ends.begin());
    std::copy(pauses.begin(), pauses.begin() + written, want_pauses.begin());
  }
  if (got_ends != want_ends || got_pauses != want_pauses) {
    return what() + "wrote ends " + ShowInts(got_ends) + " pauses " + ShowInts(got_pauses) +
           ", expected ends " + ShowInts(want_ends) + " pauses " + ShowInts(want_pauses);
  }
  return std::nullopt;
}

}  // namespace caller_buffer_checks

#endif  // TESTS_SUPPORT_CALLER_BUFFER_CHECKS_H_
