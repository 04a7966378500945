// The C entry points that compute text: each copies its inputs, calls the
// namespace function of the same job and hands the result back. No exception
// leaves them: running out of memory ends the call with 0 and writes nothing.
#include <climits>
#include <cstdint>

#include "c_text.h"

using tarnwick_helper::DeliverText;
using tarnwick_helper::TextFromC;

extern "C" {

// A null text ends the call with 0 before any work. Otherwise the return value is the one
// DeliverText gives for the finished string, so what out and capacity mean is settled there, for
// this function and the next alike.
int tarnwick_helper_finish_after_rulex(const tarnwick_helper_char* text,
                                       tarnwick_helper_char* out, int capacity) {
  if (text == nullptr) return 0;
  try {
    return DeliverText(tarnwick_helper::FinishAfterRulex(TextFromC(text)), out, capacity);
  } catch (...) {
    return 0;
  }
}

int tarnwick_helper_normalize_numeric(const tarnwick_helper_char* text,
                                      tarnwick_helper_char* out, int capacity) {
  if (text == nullptr) return 0;
  try {
    return DeliverText(tarnwick_helper::NormalizeNumericSeparators(TextFromC(text)), out,
                       capacity);
  } catch (...) {
    return 0;
  }
}

// Forwards with decimal marks off, so both entry points share one set of argument checks.
int tarnwick_helper_is_core_numeric_separator(const tarnwick_helper_char* text,
                                              int position) {
  return tarnwick_helper_is_core_numeric_separator_ex(text, position, 0);
}

// The answer 0 covers three cases: the unit is no core separator, an argument was unusable, or the
// test threw. The sign is checked before the cast, since -1 would become the largest 64-bit value.
int tarnwick_helper_is_core_numeric_separator_ex(const tarnwick_helper_char* text,
                                                 int position, int accept_decimal_marks) {
  if (text == nullptr || position < 0) return 0;
  try {
    return tarnwick_helper::IsCoreNumericSeparator(TextFromC(text),
                                                   static_cast<std::uint64_t>(position),
                                                   accept_decimal_marks != 0)
               ? 1
               : 0;
  } catch (...) {
    return 0;
  }
}

// Returns the number of chunks the text splits into, not the number written. A caller can pass
// null arrays or a capacity of 0 to learn the count, then call again with arrays of that size.
int tarnwick_helper_split_for_synthesis(const tarnwick_helper_char* text,
                                        const tarnwick_helper_char* primary_breaks,
                                        int primary_pause,
                                        const tarnwick_helper_char* secondary_breaks,
                                        int secondary_pause, int accept_decimal_marks,
                                        int* ends, int* pauses, int capacity) {
  if (text == nullptr) return 0;
  try {
    const auto chunks = tarnwick_helper::SplitForSynthesis(
        TextFromC(text), TextFromC(primary_breaks), primary_pause,
        TextFromC(secondary_breaks), secondary_pause, accept_decimal_marks != 0);
    // Ends are running sums of chunk lengths, so they fit when the text does.
    std::size_t total = 0;
    // Summed before anything is written, so a text too long for int leaves both arrays untouched.
    for (const auto& chunk : chunks) total += chunk.text.size();
    if (total > static_cast<std::size_t>(INT_MAX)) return 0;
    if (ends != nullptr && pauses != nullptr && capacity > 0) {
      std::size_t end = 0;
      for (std::size_t j = 0; j < chunks.size() && j < static_cast<std::size_t>(capacity);
           ++j) {
        // Chunks of 5, 7 and 3 units give ends of 5, 12 and 15. Each end is one past its chunk's
        // last unit and also where the next chunk begins.
        end += chunks[j].text.size();
        ends[j] = static_cast<int>(end);
        pauses[j] = chunks[j].pause;
      }
    }
    return static_cast<int>(chunks.size());
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
