#include "profile/adposition_letters.h"

#include <string>
#include <vector>

#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

// The join mark stands for the whitespace it replaced.
bool IsGap(char16_t c) { return c == kJoinMark || IsSpace(c); }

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
  if (pos > 0 && IsQuoteOrBracket(text[pos - 1])) return false;

  const bool quoted_after = pos + 1 < text.size() && IsQuoteOrBracket(text[pos + 1]);
  if (!quoted_after) {
    std::size_t j = pos + 1;
    while (j < text.size() && IsGap(text[j])) ++j;
    if (j < text.size() &&
        (IsLetter(text[j]) || (prepositions_to_numbers_ && IsAsciiDigit(text[j]))) &&
        prepositions_.count(key) != 0) {
      return true;
    }
  }

  if (pos == 0) return false;
  std::size_t k = pos;
  while (k > 0 && IsGap(text[k - 1])) --k;
  if (k == 0) return false;
  const char16_t before = text[k - 1];
  if (IsLetter(before) || (postpositions_to_numbers_ && IsAsciiDigit(before))) {
    return postpositions_.count(key) != 0;
  }
  return false;
}

}  // namespace tarnwick_helper
