/*
 * Cuts a text into consecutive chunks, each copied out with its pause, at the ends that
 * ForEachChunk reports.
 */
#include "split.h"

#include "tarnwick_helper.h"

namespace tarnwick_helper {

std::vector<TextChunk> SplitForSynthesis(const std::u16string& text,
                                         const std::u16string& primaryBreaks,
                                         std::int32_t primaryPause,
                                         const std::u16string& secondaryBreaks,
                                         std::int32_t secondaryPause, bool acceptDecimalMarks) {
  std::vector<TextChunk> chunks;
  std::size_t start = 0;
  ForEachChunk(text, BreakSet(primaryBreaks, primaryPause),
               BreakSet(secondaryBreaks, secondaryPause), acceptDecimalMarks,
               [&](std::size_t end, std::int32_t pause) {
                 // Ends 5 and 9 give [0, 5) and [5, 9), without gap or overlap. Ends must not
                 // decrease, or the unsigned length wraps and substr takes the whole rest.
                 chunks.push_back(TextChunk{text.substr(start, end - start), pause});
                 start = end;
               });
  return chunks;
}

}  // namespace tarnwick_helper
