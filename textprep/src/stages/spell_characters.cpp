/*
 * Rewrites a text so that each character becomes an item of its own, set apart by a single space.
 * The loop picks one source per item: the letter map first, then the profile's transliteration or
 * the default consonant name, else the character itself. Every item is reported to the recorder,
 * even one whose character stays as it was.
 */
#include <cstddef>
#include <string>

#include "profile/letter_readings.h"
#include "stages/stages.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

template <typename Edits>
std::u16string SpellCharacters(std::u16string_view text, const WorkingProfile& w,
                               const ReadingMap& letters, std::u16string out, Edits edits) {
  out.clear();
  if (text.empty()) return out;
  // Only an estimate; longer readings make the string grow.
  out.reserve(text.size() * 3);

  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const std::size_t begin = i;
    const std::size_t written = out.size();
    // Each item's change holds the space that sets it apart.
    Cause cause = Cause::Of(Rule::kCharacterSpelling);
    if (i > 0) out += u' ';
    if (IsSurrogatePairAt(text, i)) {
      // A character beyond U+FFFF is one item: its halves stay together.
      out.append(text, i, 2);
      // Steps over the second half, so the change recorded below covers two units.
      ++i;
    } else if (IsLatinLetter(c)) {
      if (const auto reading = FindCharReading(letters, c)) {
        out += *reading;
        cause = edits.Letter(c);
      } else {
        out += w.TransliteratedLetter(c);
      }
    } else if (HasDefaultLetterReading(c)) {
      if (const auto reading = FindCharReading(letters, c)) {
        out += *reading;
        cause = edits.Letter(c);
      } else {
        // Dereferenced unchecked: HasDefaultLetterReading must hold only for letters that
        // ConsonantName can name.
        out += *ConsonantName(c);
        cause = Cause::Of(Rule::kConsonantName);
      }
    } else {
      out += c;
    }
    edits.Replace(begin, i + 1, written, out.size(), cause);
  }
  return out;
}

template std::u16string SpellCharacters(std::u16string_view, const WorkingProfile&,
                                        const ReadingMap&, std::u16string, NoEdits);
template std::u16string SpellCharacters(std::u16string_view, const WorkingProfile&,
                                        const ReadingMap&, std::u16string, EditRecorder);

}  // namespace tarnwick_helper
