#include <unordered_set>

#include "stages.h"
#include "text_primitives.h"

namespace tarnwick_helper {

namespace {

// The join mark stands for the whitespace it replaced.
bool IsGap(char16_t c) { return c == kJoinMark || IsSpace(c); }

bool IsRussianConsonantCandidate(char16_t c) {
  switch (LowerChar(c)) {
    case u'б':
    case u'в':
    case u'к':
    case u'с':
      return true;
    default:
      return false;
  }
}

bool IsCandidate(char16_t c) { return IsLatinLetter(c) || IsRussianConsonantCandidate(c); }

bool TouchesLetter(std::u16string_view text, std::size_t i) {
  return (i > 0 && IsLetter(text[i - 1])) || (i + 1 < text.size() && IsLetter(text[i + 1]));
}

// The key is always one unit, so only the one-unit entries of a list can
// ever equal it.
using KeySet = std::unordered_set<char16_t>;

KeySet OneUnitEntries(const std::vector<std::u16string>& words) {
  KeySet keys;
  for (const auto& word : words) {
    if (word.size() == 1) keys.insert(word[0]);
  }
  return keys;
}

struct AdpositionKeys {
  KeySet prepositions;
  KeySet postpositions;
};

AdpositionKeys MakeAdpositionKeys(const WorkingProfile& w) {
  return AdpositionKeys{OneUnitEntries(w.prepositions), OneUnitEntries(w.postpositions)};
}

// Each scan stops at the nearest non-gap unit and is started only from a
// letter, so over a whole text every gap run is crossed at most twice: once
// from the letter before it and once from the letter after it.
bool IsAdpositionLetterWith(std::u16string_view text, std::size_t pos, const WorkingProfile& w,
                            const AdpositionKeys& keys) {
  if (pos >= text.size() || !IsCyrillicLetter(text[pos])) return false;
  const char16_t key = LowerChar(text[pos]);
  if (pos > 0 && IsQuoteOrBracket(text[pos - 1])) return false;

  const bool quotedAfter = pos + 1 < text.size() && IsQuoteOrBracket(text[pos + 1]);
  if (!quotedAfter) {
    std::size_t j = pos + 1;
    while (j < text.size() && IsGap(text[j])) ++j;
    if (j < text.size() &&
        (IsLetter(text[j]) || (w.profile.join_prepositions_to_numbers && IsAsciiDigit(text[j]))) &&
        keys.prepositions.count(key) != 0) {
      return true;
    }
  }

  if (pos == 0) return false;
  std::size_t k = pos;
  while (k > 0 && IsGap(text[k - 1])) --k;
  if (k == 0) return false;
  const char16_t before = text[k - 1];
  if (IsLetter(before) || (w.profile.join_postpositions_to_numbers && IsAsciiDigit(before))) {
    return keys.postpositions.count(key) != 0;
  }
  return false;
}

}  // namespace

bool IsAdpositionLetter(std::u16string_view text, std::size_t pos, const WorkingProfile& w) {
  return IsAdpositionLetterWith(text, pos, w, MakeAdpositionKeys(w));
}

std::u16string ReadIsolatedLetters(std::u16string_view text, const WorkingProfile& w,
                                   const ReadingMap& letters) {
  const AdpositionKeys keys = MakeAdpositionKeys(w);
  std::u16string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (!IsCandidate(c) || TouchesLetter(text, i) || IsAdpositionLetterWith(text, i, w, keys)) {
      result.push_back(c);
    } else if (const auto reading = FindCharReading(letters, c)) {
      result.append(*reading);
    } else if (IsRussianConsonantCandidate(c)) {
      result.append(*ConsonantName(c));  // б, в, к and с all have a name
    } else {
      result.push_back(c);
    }
  }
  return result;
}

std::u16string ReadIsolatedLatinLetters(std::u16string_view text, const ReadingMap& letters) {
  if (letters.empty()) return std::u16string(text);
  std::u16string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (!IsLatinLetter(c) || TouchesLetter(text, i)) {
      result.push_back(c);
    } else if (const auto reading = FindCharReading(letters, c)) {
      result.append(*reading);
    } else {
      result.push_back(c);
    }
  }
  return result;
}

}  // namespace tarnwick_helper
