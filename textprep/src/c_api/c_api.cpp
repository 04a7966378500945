// The C entry points that compute text: each copies its inputs, calls the
// namespace function of the same job and hands the result back. No exception
// leaves them: running out of memory ends the call with 0 and writes nothing.
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "c_api/c_call.h"
#include "c_api/c_profile.h"
#include "c_api/c_text.h"
#include "explanation/explanation_json.h"
#include "pipeline/pipeline.h"
#include "stages/split.h"
#include "text/notation.h"

using tarnwick_helper::BreakSet;
using tarnwick_helper::DeliverText;
using tarnwick_helper::ForEachChunk;
using tarnwick_helper::GuardedCall;
using tarnwick_helper::TextFromC;
using tarnwick_helper::ViewFromC;

extern "C" {

// The text is read through a view of the caller's buffer, so that buffer must stay unchanged until
// the call returns.
int tarnwick_helper_prepare(const tarnwick_helper_profile* profile,
                            const tarnwick_helper_char* text, int single_character,
                            tarnwick_helper_char* out, int capacity) {
  if (profile == nullptr || text == nullptr) return 0;
  return GuardedCall(0, [&] {
    // Kept in a local so that one compiled form serves the whole preparation.
    const auto compiled = profile->shared.Compiled();
    return DeliverText(
        tarnwick_helper::PrepareCompiled(ViewFromC(text), *compiled, single_character != 0), out,
        capacity);
  });
}

// Works as the plain prepare does, but hands each named result to the step callback along the way.
// The final text goes through DeliverText only after the last step has been reported.
int tarnwick_helper_prepare_traced(const tarnwick_helper_profile* profile,
                                   const tarnwick_helper_char* text, int single_character,
                                   tarnwick_helper_trace_step step, void* context,
                                   tarnwick_helper_char* out, int capacity) {
  if (profile == nullptr || text == nullptr) return 0;
  return GuardedCall(0, [&] {
    // The step callback may call anything, this profile's changes included:
    // the form is held, not pinned.
    const auto compiled = profile->shared.Compiled();
    const std::u16string prepared = tarnwick_helper::PrepareWithTrace(
        ViewFromC(text), *compiled, single_character != 0,
        [&](std::string_view name, const std::u16string& result) {
          // The callback is optional: without one the text is still prepared and delivered.
          if (step == nullptr) return;
          // A string_view need not end in a zero, so the name is copied to get a C string. The
          // copy dies when this lambda returns, so a callback that wants to keep the name must
          // copy it.
          const std::string name_text(name);
          // No length is passed, so the callback has to find the end of the result by its closing
          // zero.
          step(context, name_text.c_str(), reinterpret_cast<const tarnwick_helper_char*>(result.c_str()));
        });
    return DeliverText(prepared, out, capacity);
  });
}

// What lands in out is the JSON explanation, not the prepared text alone, so capacity has to be
// chosen for the JSON.
int tarnwick_helper_prepare_explained(const tarnwick_helper_profile* profile,
                                      const tarnwick_helper_char* text, int single_character,
                                      tarnwick_helper_char* out, int capacity) {
  if (profile == nullptr || text == nullptr) return 0;
  return GuardedCall(0, [&] {
    const auto compiled = profile->shared.Compiled();
    const tarnwick_helper::Explanation explanation =
        tarnwick_helper::PrepareExplained(ViewFromC(text), *compiled, single_character != 0);
    // The JSON is written against the same compiled form that produced the explanation. Asking the
    // profile for it again could give another form if the profile had changed in between.
    return DeliverText(tarnwick_helper::ExplanationJson(explanation, *compiled), out, capacity);
  });
}

// Works on its own copy of the text, unlike the prepare functions, which read the caller's buffer.
int tarnwick_helper_finish_after_rulex(const tarnwick_helper_char* text, tarnwick_helper_char* out,
                                       int capacity) {
  if (text == nullptr) return 0;
  return GuardedCall(0, [&] {
    return DeliverText(tarnwick_helper::FinishAfterRulex(TextFromC(text)), out, capacity);
  });
}

int tarnwick_helper_normalize_numeric(const tarnwick_helper_char* text, tarnwick_helper_char* out,
                                      int capacity) {
  if (text == nullptr) return 0;
  return GuardedCall(0, [&] {
    return DeliverText(tarnwick_helper::NormalizeNumericSeparators(TextFromC(text)), out, capacity);
  });
}

int tarnwick_helper_is_core_numeric_separator(const tarnwick_helper_char* text, int position) {
  return tarnwick_helper_is_core_numeric_separator_ex(text, position, 0);
}

// The position counts units of the text from 0. A negative one is turned away before the cast to
// an unsigned type, where it would become a huge index.
int tarnwick_helper_is_core_numeric_separator_ex(const tarnwick_helper_char* text, int position,
                                                 int accept_decimal_marks) {
  if (text == nullptr || position < 0) return 0;
  // Read in place: a test of one position copies nothing.
  return tarnwick_helper::IsCoreSeparatorAt(ViewFromC(text), static_cast<std::size_t>(position),
                                            accept_decimal_marks != 0)
             ? 1
             : 0;
}

// Passes 0 for the flags, so the keep-words option is off for callers of this shorter form.
int tarnwick_helper_split_for_synthesis(const tarnwick_helper_char* text,
                                        const tarnwick_helper_char* primary_breaks,
                                        int primary_pause,
                                        const tarnwick_helper_char* secondary_breaks,
                                        int secondary_pause, int accept_decimal_marks, int* ends,
                                        int* pauses, int capacity) {
  return tarnwick_helper_split_for_synthesis_ex(text, primary_breaks, primary_pause,
                                                secondary_breaks, secondary_pause,
                                                accept_decimal_marks, 0, ends, pauses, capacity);
}

// Reports each chunk as a pair at the same index: its end in ends and its pause in pauses. The
// return value counts all chunks, even those that found no room.
int tarnwick_helper_split_for_synthesis_ex(const tarnwick_helper_char* text,
                                           const tarnwick_helper_char* primary_breaks,
                                           int primary_pause,
                                           const tarnwick_helper_char* secondary_breaks,
                                           int secondary_pause, int accept_decimal_marks,
                                           int flags, int* ends, int* pauses, int capacity) {
  if (text == nullptr) return 0;
  // The chunks are never copied out here: the arrays are filled during the
  // scan, so a text that splits into many chunks costs no more per unit.
  const std::u16string_view units = ViewFromC(text);
  // An end is an offset into the text, so once the whole length fits an int, the casts below
  // cannot overflow. Testing this first also means that a text too long is refused before anything
  // is written.
  if (units.size() > static_cast<std::size_t>(INT_MAX)) return 0;
  return GuardedCall(0, [&] {
    // Folds three conditions into one number: if either array is null or capacity is not positive,
    // room is 0 and nothing is stored. The sign is tested before the conversion, because a
    // negative capacity would otherwise turn into a huge room.
    const std::size_t room = (ends != nullptr && pauses != nullptr && capacity > 0) ? capacity : 0;
    std::size_t count = 0;
    // Both break sets are temporaries that live until this whole statement ends, so they outlast
    // the scan that uses them. Only the keep-words bit of flags is looked at.
    ForEachChunk(units, BreakSet(ViewFromC(primary_breaks), primary_pause),
                 BreakSet(ViewFromC(secondary_breaks), secondary_pause), accept_decimal_marks != 0,
                 (flags & TARNWICK_HELPER_SPLIT_KEEP_WORDS) != 0,
                 [&](std::size_t end, std::int32_t pause) {
                   // The scan goes on when the arrays are full. With a capacity of 2 and chunks
                   // ending at 5, 12 and 15, the arrays get 5 and 12, and the call returns 3,
                   // which tells the caller how much room a second call needs.
                   if (count < room) {
                     ends[count] = static_cast<int>(end);
                     pauses[count] = pause;
                   }
                   ++count;
                 });
    return static_cast<int>(count);
  });
}

}  // extern "C"
