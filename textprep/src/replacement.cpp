#include "replacement.h"

#include <bitset>
#include <cstddef>
#include <utility>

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

  void Prepare(std::u16string_view raw_key) {
    key.assign(raw_key.begin(), raw_key.end());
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

// Calls on_match(start) for every occurrence of the prepared key in a folded
// text. Matches are reported left to right and the search restarts after each
// one, so they never overlap: the same matches as searching again from the
// end of each replaced piece.
template <typename OnMatch>
void ForEachMatch(std::u16string_view folded, const KeySearch& search, OnMatch on_match) {
  const std::u16string& key = search.key;
  std::size_t matched = 0;
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const char16_t c = folded[i];
    while (matched > 0 && key[matched] != c) matched = search.borders[matched - 1];
    if (key[matched] == c) ++matched;
    if (matched == key.size()) {
      on_match(i + 1 - key.size());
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

ReplacementSet::ReplacementSet(const std::vector<const TextPair*>& pairs) {
  entries_.reserve(pairs.size());
  for (const TextPair* pair : pairs) entries_.push_back(*pair);
  for (const TextPair& entry : entries_) order_.push_back(&entry);
}

ReplacementSet::ReplacementSet(const std::vector<TextPair>& pairs) : entries_(pairs) {
  for (const TextPair& entry : entries_) order_.push_back(&entry);
}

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
  std::u16string next_text;
  std::u16string next_folded;
  std::u16string folded_value;
  for (const TextPair* pair : pairs) {
    // A key the text cannot hold is settled before any work.
    if (pair->key.empty() || pair->key.size() > text.size() || !contents.MayContain(pair->key)) {
      continue;
    }
    search.Prepare(pair->key);
    const std::size_t key_size = search.key.size();
    bool replaced = false;
    std::size_t copied = 0;
    ForEachMatch(folded, search, [&](std::size_t start) {
      if (!replaced) {
        replaced = true;
        next_text.clear();
        next_folded.clear();
        folded_value = LowerText(pair->value);
      }
      next_text.append(text, copied, start - copied);
      next_text.append(pair->value);
      next_folded.append(folded, copied, start - copied);
      next_folded.append(folded_value);
      copied = start + key_size;
    });
    if (!replaced) continue;
    next_text.append(text, copied, std::u16string::npos);
    next_folded.append(folded, copied, std::u16string::npos);
    std::swap(text, next_text);
    std::swap(folded, next_folded);
    contents.Reset(folded);
  }
  return text;
}

}  // namespace tarnwick_helper
