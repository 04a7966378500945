/*
 * Replaces letters that stand alone, touching no other letter, with their spoken readings and
 * copies the rest unchanged. One pass covers Latin letters and those with a default reading,
 * trying the given map first and a consonant's name second; the other covers Latin letters only
 * and has no fallback beyond the map. Both report each replacement to `edits` as a source range
 * and the range written for it.
 */
#include <string>

#include "profile/letter_readings.h"
#include "stages/stages.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

inline bool IsCandidate(char16_t c) { return IsLatinLetter(c) || HasDefaultLetterReading(c); }

}  // namespace

template <typename Edits>
std::u16string ReadIsolatedLetters(std::u16string_view text, const WorkingProfile& w,
                                   const ReadingMap& letters, std::u16string out, Edits edits) {
  out.clear();
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // Neighbours are looked up in `text`, not in `out`, so a reading just written can't make the
    // next letter look attached. A letter serving as an adposition stays even when the map has a
    // reading for it.
    if (!IsCandidate(c) || TouchesLetter(text, i) || w.adposition_letters.ServesAt(text, i)) {
      out.push_back(c);
    } else if (const auto reading = FindCharReading(letters, c)) {
      const std::size_t written = out.size();
      out.append(*reading);
      // The branch is dropped at compile time when nothing is recorded, so only a recording type
      // needs Letter().
      if constexpr (Edits::kRecords) {
        edits.Replace(i, i + 1, written, out.size(), edits.Letter(c));
      }
    } else if (const auto name = ConsonantName(c)) {
      out.append(*name);  // б, в, к and с; Latin letters have no name
      // The start is counted back from the end: a name of 2 units that brings `out` to 12 was
      // written at 10.
      edits.Replace(i, i + 1, out.size() - name->size(), out.size(),
                    Cause::Of(Rule::kConsonantName));
    } else {
      out.push_back(c);
    }
  }
  return out;
}

template <typename Edits>
std::u16string ReadIsolatedLatinLetters(std::u16string_view text, const ReadingMap& letters,
                                        std::u16string out, Edits edits) {
  out.clear();
  // With no readings no letter can change, so the scan is skipped.
  if (letters.empty()) {
    out.assign(text);
    return out;
  }
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (!IsLatinLetter(c) || TouchesLetter(text, i)) {
      out.push_back(c);
    } else if (const auto reading = FindCharReading(letters, c)) {
      const std::size_t written = out.size();
      out.append(*reading);
      if constexpr (Edits::kRecords) {
        edits.Replace(i, i + 1, written, out.size(), edits.Letter(c));
      }
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The template bodies are visible only here, so another Edits type needs its own instantiations in
// this list.
template std::u16string ReadIsolatedLetters(std::u16string_view, const WorkingProfile&,
                                            const ReadingMap&, std::u16string, NoEdits);
template std::u16string ReadIsolatedLetters(std::u16string_view, const WorkingProfile&,
                                            const ReadingMap&, std::u16string, EditRecorder);
template std::u16string ReadIsolatedLatinLetters(std::u16string_view, const ReadingMap&,
                                                 std::u16string, NoEdits);
template std::u16string ReadIsolatedLatinLetters(std::u16string_view, const ReadingMap&,
                                                 std::u16string, EditRecorder);

}  // namespace tarnwick_helper
