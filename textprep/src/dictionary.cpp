#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "stages.h"
#include "text_primitives.h"

namespace tarnwick_helper {

namespace {

// A folded key with its table of borders (the longest proper prefix that is
// also a suffix, for each prefix of the key), so that the search never steps
// back in the text and stays linear whatever the key and text look like.
// Kept as a reusable buffer across the entries of a dictionary.
struct KeySearch {
  std::u16string key;
  std::vector<std::size_t> borders;

  void Prepare(std::u16string_view rawKey) {
    key.assign(rawKey.begin(), rawKey.end());
    for (char16_t& c : key) c = LowerChar(c);
    borders.assign(key.size(), 0);
    std::size_t k = 0;
    for (std::size_t i = 1; i < key.size(); ++i) {
      while (k > 0 && key[i] != key[k]) k = borders[k - 1];
      if (key[i] == key[k]) ++k;
      borders[i] = k;
    }
  }
};

// Calls onMatch(start) for every occurrence of the prepared key in a folded
// text. Matches are reported left to right and the search restarts after each
// one, so they never overlap: the same matches as searching again from the
// end of each replaced piece.
template <typename OnMatch>
void ForEachMatch(std::u16string_view folded, const KeySearch& search, OnMatch onMatch) {
  const std::u16string& key = search.key;
  std::size_t matched = 0;
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const char16_t c = folded[i];
    while (matched > 0 && key[matched] != c) matched = search.borders[matched - 1];
    if (key[matched] == c) ++matched;
    if (matched == key.size()) {
      onMatch(i + 1 - key.size());
      matched = 0;
    }
  }
}

// Which units and pairs of adjacent units a folded text holds. A key with a
// unit or pair the text lacks cannot occur in it, which settles most entries
// of a large dictionary without a search. Pairs are hashed, so a pair may
// seem present when it is not; that only costs a search.
class FoldedContents {
 public:
  explicit FoldedContents(const std::u16string& folded) { Reset(folded); }

  void Reset(const std::u16string& folded) {
    units_.reset();
    pairs_.reset();
    for (std::size_t i = 0; i < folded.size(); ++i) {
      units_.set(folded[i]);
      if (i > 0) pairs_.set(PairHash(folded[i - 1], folded[i]));
    }
  }

  bool MayContain(std::u16string_view key) const {
    char16_t previous = 0;
    for (std::size_t i = 0; i < key.size(); ++i) {
      const char16_t c = LowerChar(key[i]);
      if (!units_.test(c) || (i > 0 && !pairs_.test(PairHash(previous, c)))) return false;
      previous = c;
    }
    return true;
  }

 private:
  static std::size_t PairHash(char16_t a, char16_t b) {
    return (static_cast<std::size_t>(a) * 40503u + b) & 0xFFFFu;
  }

  std::bitset<0x10000> units_;
  std::bitset<0x10000> pairs_;
};

}  // namespace

std::u16string ReplaceAllFolded(std::u16string_view text, std::u16string_view key,
                                std::u16string_view value) {
  const TextPair pair{std::u16string(key), std::u16string(value)};
  return ReplaceAllInTurn(std::u16string(text), {&pair});
}

std::u16string ReplaceAllInTurn(std::u16string text, const std::vector<const TextPair*>& pairs) {
  if (text.empty() || pairs.empty()) return text;
  // The fold is kept beside the text and spliced with each folded value, so
  // the text is folded once, not once per pair.
  std::u16string folded = LowerText(text);
  FoldedContents contents(folded);
  KeySearch search;
  std::u16string nextText;
  std::u16string nextFolded;
  std::u16string foldedValue;
  for (const TextPair* pair : pairs) {
    // A key the text cannot hold is settled before any work.
    if (pair->key.empty() || pair->key.size() > text.size() || !contents.MayContain(pair->key)) {
      continue;
    }
    search.Prepare(pair->key);
    const std::size_t keySize = search.key.size();
    bool replaced = false;
    std::size_t copied = 0;
    ForEachMatch(folded, search, [&](std::size_t start) {
      if (!replaced) {
        replaced = true;
        nextText.clear();
        nextFolded.clear();
        foldedValue = LowerText(pair->value);
      }
      nextText.append(text, copied, start - copied);
      nextText.append(pair->value);
      nextFolded.append(folded, copied, start - copied);
      nextFolded.append(foldedValue);
      copied = start + keySize;
    });
    if (!replaced) continue;
    nextText.append(text, copied, std::u16string::npos);
    nextFolded.append(folded, copied, std::u16string::npos);
    std::swap(text, nextText);
    std::swap(folded, nextFolded);
    contents.Reset(folded);
  }
  return text;
}

std::u16string ApplyDictionary(std::u16string text, const std::vector<TextPair>& dictionary) {
  if (text.empty() || dictionary.empty()) return text;
  std::vector<const TextPair*> entries;
  entries.reserve(dictionary.size());
  for (const TextPair& entry : dictionary) entries.push_back(&entry);

  // Guard spaces let keys that begin or end with a space match at the ends.
  std::u16string current = ReplaceAllInTurn(u' ' + text + u' ', entries);

  // At most one plain space goes from each end: what is left of the guards.
  if (!current.empty() && current.front() == u' ') current.erase(0, 1);
  if (!current.empty() && current.back() == u' ') current.pop_back();
  return current;
}

}  // namespace tarnwick_helper
