/*
 * Replaces letters that stand alone in a text by their readings, copying everything else. A letter
 * is left alone if it touches another letter or, in the full pass, if it serves as a one-letter
 * preposition or postposition, which OneLetterAdpositions decides from its neighbours. Both passes
 * look at the input and never at the output, so a reading just written cannot affect the next
 * letter. The Edits parameter decides whether the causes of the readings are recorded.
 */
#include "isolated_letters.h"

#include <string>
#include <vector>

#include "letter_readings.h"
#include "stages.h"
#include "text_primitives.h"

namespace tarnwick_helper {

namespace {

// The join mark stands for the whitespace it replaced.
bool IsGap(char16_t c) { return c == kJoinMark || IsSpace(c); }

// Tested before the neighbours are looked at, so the costlier scans run only for letters that
// could get a reading.
inline bool IsCandidate(char16_t c) { return IsLatinLetter(c) || HasDefaultLetterReading(c); }

// Longer words are skipped, as they can never match a single letter. ServesAt looks up the lowered
// letter, so an entry matches only if it is lower case.
std::unordered_set<char16_t> OneUnitEntries(const std::vector<std::u16string>& words) {
  std::unordered_set<char16_t> keys;
  for (const auto& word : words) {
    if (word.size() == 1) keys.insert(word[0]);
  }
  return keys;
}

}  // namespace

OneLetterAdpositions::OneLetterAdpositions(const std::vector<std::u16string>& prepositions,
                                           const std::vector<std::u16string>& postpositions,
                                           bool prepositions_to_numbers,
                                           bool postpositions_to_numbers)
    : prepositions_(OneUnitEntries(prepositions)),
      postpositions_(OneUnitEntries(postpositions)),
      prepositions_to_numbers_(prepositions_to_numbers),
      postpositions_to_numbers_(postpositions_to_numbers) {}

// Each scan stops at the nearest non-gap unit and is started only from a
// letter, so over a whole text every gap run is crossed at most twice: once
// from the letter before it and once from the letter after it.
bool OneLetterAdpositions::ServesAt(std::u16string_view text, std::size_t pos) const {
  if (pos >= text.size() || !IsCyrillicLetter(text[pos])) return false;
  const char16_t key = LowerChar(text[pos]);
  // A quote or bracket directly before the letter rules out both roles; one directly after it
  // rules out only the preposition.
  if (pos > 0 && IsQuoteOrBracket(text[pos - 1])) return false;

  const bool quoted_after = pos + 1 < text.size() && IsQuoteOrBracket(text[pos + 1]);
  if (!quoted_after) {
    std::size_t j = pos + 1;
    while (j < text.size() && IsGap(text[j])) ++j;
    // With в listed, "в дом" stops at д and в is a preposition. In "в 5" it is one only if
    // prepositions may stand before numbers. Punctuation ends the scan without a match, and the
    // postposition is tried next.
    if (j < text.size() &&
        (IsLetter(text[j]) || (prepositions_to_numbers_ && IsAsciiDigit(text[j]))) &&
        prepositions_.count(key) != 0) {
      return true;
    }
  }

  if (pos == 0) return false;
  std::size_t k = pos;
  while (k > 0 && IsGap(text[k - 1])) --k;
  // Only gaps lie before the letter, so it has nothing to follow.
  if (k == 0) return false;
  const char16_t before = text[k - 1];
  if (IsLetter(before) || (postpositions_to_numbers_ && IsAsciiDigit(before))) {
    return postpositions_.count(key) != 0;
  }
  return false;
}

// Takes the buffer by value and clears it, so a caller can move in an old string to reuse its
// room; `text` must not be a view of that string. The given readings come before the built-in
// consonant names, and a candidate with neither is kept as it is.
template <typename Edits>
std::u16string ReadIsolatedLetters(std::u16string_view text, const WorkingProfile& w,
                                   const ReadingMap& letters, std::u16string out, Edits edits) {
  out.clear();
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (!IsCandidate(c) || TouchesLetter(text, i) || w.adposition_letters.ServesAt(text, i)) {
      out.push_back(c);
    } else if (const auto reading = FindCharReading(letters, c)) {
      // The output position is taken before the append, so the edit covers just the reading. For
      // "2 x" with x read as икс, input span 2 to 3 becomes output span 2 to 5.
      const std::size_t written = out.size();
      out.append(*reading);
      if constexpr (Edits::kRecords) {
        edits.Replace(i, i + 1, written, out.size(), edits.Letter(c));
      }
    } else if (const auto name = ConsonantName(c)) {
      out.append(*name);  // б, в, к and с; Latin letters have no name
      edits.Replace(i, i + 1, out.size() - name->size(), out.size(),
                    Cause::Of(Rule::kConsonantName));
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The pass for Latin letters alone. It needs no adposition test, since ServesAt accepts only
// Cyrillic letters, and it has no consonant names to fall back on. With no readings the text is
// copied whole.
template <typename Edits>
std::u16string ReadIsolatedLatinLetters(std::u16string_view text, const ReadingMap& letters,
                                        std::u16string out, Edits edits) {
  out.clear();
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

// The template bodies are in this source file, so other sources can link only against the variants
// instantiated here; a new kind of edits needs its own line for each function.
template std::u16string ReadIsolatedLetters(std::u16string_view, const WorkingProfile&,
                                            const ReadingMap&, std::u16string, NoEdits);
template std::u16string ReadIsolatedLetters(std::u16string_view, const WorkingProfile&,
                                            const ReadingMap&, std::u16string, EditRecorder);
template std::u16string ReadIsolatedLatinLetters(std::u16string_view, const ReadingMap&,
                                                 std::u16string, NoEdits);
template std::u16string ReadIsolatedLatinLetters(std::u16string_view, const ReadingMap&,
                                                 std::u16string, EditRecorder);

}  // namespace tarnwick_helper
