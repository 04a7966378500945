/*
 * Spells a text out character by character, with one space between items, giving letters their
 * reading and leaving other characters as they are.
 */
#include <cstddef>
#include <string>

#include "letter_readings.h"
#include "stages.h"
#include "text_primitives.h"

namespace tarnwick_helper {

std::u16string SpellCharacters(std::u16string_view text, const WorkingProfile& w,
                               const ReadingMap& letters, std::u16string out) {
  out.clear();
  if (text.empty()) return out;
  out.reserve(text.size() * 3);

  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (i > 0) out += u' ';
    if (IsSurrogatePairAt(text, i)) {
      // A character beyond U+FFFF is one item: its halves stay together.
      out.append(text, i, 2);
      // The second half is already written; visiting it again would split the pair with a space.
      ++i;
    } else if (IsLatinLetter(c)) {
      // A reading in `letters` takes precedence over the profile's own.
      if (const auto reading = FindCharReading(letters, c)) {
        out += *reading;
      } else {
        out += w.TransliteratedLetter(c);
      }
    } else if (HasDefaultLetterReading(c)) {
      if (const auto reading = FindCharReading(letters, c)) {
        out += *reading;
      } else {
        // Dereferenced unchecked, so HasDefaultLetterReading must hold only where ConsonantName
        // has a name.
        out += *ConsonantName(c);
      }
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace tarnwick_helper
