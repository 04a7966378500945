#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "letter_readings.h"
#include "stages.h"
#include "text_primitives.h"

namespace tarnwick_helper {

namespace {

// What the Latin list makes of each of the 52 Latin letters, filled in the
// first time a letter needs it, so that a long text does not sort the list
// again for every letter it holds. Capitals and small letters have separate
// slots: an unmatched letter comes back in its own case.
using LatinLetterCache = std::array<std::optional<std::u16string>, 52>;

const std::u16string& TransliteratedLetter(char16_t letter, const std::vector<TextPair>& latin,
                                           LatinLetterCache& cache) {
  const std::size_t slot = letter <= u'Z' ? static_cast<std::size_t>(letter - u'A')
                                          : 26 + static_cast<std::size_t>(letter - u'a');
  std::optional<std::u16string>& reading = cache[slot];
  if (!reading) reading = TransliterateLatin(std::u16string(1, letter), latin);
  return *reading;
}

}  // namespace

std::u16string SpellCharacters(std::u16string_view text, const WorkingProfile& w,
                               const ReadingMap& letters) {
  std::u16string result;
  if (text.empty()) return result;
  result.reserve(text.size() * 3);
  LatinLetterCache latin_cache;

  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (i > 0) result += u' ';
    if (IsSurrogatePairAt(text, i)) {
      // A character beyond U+FFFF is one item: its halves stay together.
      result.append(text, i, 2);
      ++i;
    } else if (IsLatinLetter(c)) {
      if (const auto reading = FindCharReading(letters, c)) {
        result += *reading;
      } else {
        result += TransliteratedLetter(c, w.latin, latin_cache);
      }
    } else if (HasDefaultLetterReading(c)) {
      if (const auto reading = FindCharReading(letters, c)) {
        result += *reading;
      } else {
        result += *ConsonantName(c);
      }
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace tarnwick_helper
