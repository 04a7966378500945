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

// Calls onMatch(start) for every occurrence of the prepared key in a text of
// `size` units whose folded unit at i is foldAt(i). Matches are reported left
// to right and the search restarts after each one, so they never overlap:
// the same matches as searching again from the end of each replaced piece.
template <typename FoldAt, typename OnMatch>
void ForEachMatch(std::size_t size, FoldAt foldAt, const KeySearch& search, OnMatch onMatch) {
  const std::u16string& key = search.key;
  std::size_t matched = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const char16_t c = foldAt(i);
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
  if (key.empty() || key.size() > text.size()) return std::u16string(text);
  KeySearch search;
  search.Prepare(key);
  std::u16string out;
  std::size_t copied = 0;
  // The text is folded unit by unit as the search reads it; each unit is read
  // once, so no folded copy is needed.
  ForEachMatch(
      text.size(), [&](std::size_t i) { return LowerChar(text[i]); }, search,
      [&](std::size_t start) {
        if (copied == 0) out.reserve(text.size());
        out.append(text.substr(copied, start - copied));
        out.append(value);
        copied = start + key.size();
      });
  if (copied == 0) return std::u16string(text);  // no match: a key is never empty
  out.append(text.substr(copied));
  return out;
}

std::u16string ApplyDictionary(std::u16string text, const std::vector<TextPair>& dictionary) {
  if (text.empty() || dictionary.empty()) return text;

  // Guard spaces let keys that begin or end with a space match at the ends.
  std::u16string current;
  current.reserve(text.size() + 2);
  current += u' ';
  current += text;
  current += u' ';
  text.clear();

  // The fold is kept beside the text and spliced with each folded value, so
  // the text is folded once, not once per entry.
  std::u16string folded = LowerText(current);
  FoldedContents contents(folded);
  KeySearch search;
  std::u16string nextText;
  std::u16string nextFolded;
  std::u16string foldedValue;
  for (const TextPair& entry : dictionary) {
    // A key longer than the text cannot match: skip before any work.
    if (entry.key.empty() || entry.key.size() > current.size() || !contents.MayContain(entry.key)) {
      continue;
    }
    search.Prepare(entry.key);
    const std::size_t keySize = search.key.size();
    bool replaced = false;
    std::size_t copied = 0;
    ForEachMatch(
        folded.size(), [&](std::size_t i) { return folded[i]; }, search,
        [&](std::size_t start) {
          if (!replaced) {
            replaced = true;
            nextText.clear();
            nextFolded.clear();
            foldedValue = LowerText(entry.value);
          }
          nextText.append(current, copied, start - copied);
          nextText.append(entry.value);
          nextFolded.append(folded, copied, start - copied);
          nextFolded.append(foldedValue);
          copied = start + keySize;
        });
    if (!replaced) continue;
    nextText.append(current, copied, std::u16string::npos);
    nextFolded.append(folded, copied, std::u16string::npos);
    std::swap(current, nextText);
    std::swap(folded, nextFolded);
    contents.Reset(folded);
  }

  // At most one plain space goes from each end: what is left of the guards.
  if (!current.empty() && current.front() == u' ') current.erase(0, 1);
  if (!current.empty() && current.back() == u' ') current.pop_back();
  return current;
}

}  // namespace tarnwick_helper
