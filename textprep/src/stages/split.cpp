/*
 * Cuts a text into chunks that own their text, copying out the piece between one end reported by
 * ForEachChunk and the next.
 */
#include "stages/split.h"

#include "tarnwick_helper.h"

namespace tarnwick_helper {

std::vector<TextChunk> SplitForSynthesis(const std::u16string& text,
                                         const std::u16string& primary_breaks,
                                         std::int32_t primary_pause,
                                         const std::u16string& secondary_breaks,
                                         std::int32_t secondary_pause, bool accept_decimal_marks) {
  std::vector<TextChunk> chunks;
  std::size_t start = 0;
  // The false is keep_words, so a break character cuts even directly before a letter: with ',' as
  // a primary break "а,б" gives "а," and "б".
  ForEachChunk(text, BreakSet(primary_breaks, primary_pause),
               BreakSet(secondary_breaks, secondary_pause), accept_decimal_marks, false,
               [&](std::size_t end, std::int32_t pause) {
                 chunks.push_back(TextChunk{text.substr(start, end - start), pause});
                 start = end;
               });
  return chunks;
}

}  // namespace tarnwick_helper
