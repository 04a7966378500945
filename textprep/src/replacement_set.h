// The folded replace-all that the dictionary and transliteration share: an
// ordered list of replacement pairs, compiled once and then applied to any
// number of texts. The result is that of replacing each pair's key in turn,
// each on the text the pairs before it made; the cost of a call follows the
// text and what it matches, not the length of the list.
#ifndef TARNWICK_HELPER_REPLACEMENT_SET_H_
#define TARNWICK_HELPER_REPLACEMENT_SET_H_

#include <string>
#include <utility>
#include <vector>

#include "packed_pairs.h"
#include "replacement_tables.h"
#include "tarnwick_helper.h"

namespace tarnwick_helper {

class ReplacementSet {
 public:
  // The pairs apply in the order given; a pair with an empty key never does.
  // The set keeps its own copy of them.
  explicit ReplacementSet(const std::vector<const TextPair*>& pairs);
  explicit ReplacementSet(const std::vector<TextPair>& pairs);

  // Every pair in turn replaces each case-insensitive occurrence of its key
  // in the text by its value, left to right, the search resuming after each
  // inserted value; each pair sees what the pairs before it made. Safe to
  // call from several threads at once. The keys were folded in the locale
  // of the moment the set was made; its owner makes it again when the locale
  // folds them otherwise (LocaleFingerprint).
  std::u16string Apply(std::u16string text) const;

 private:
  PackedPairs entries_;  // the pairs with a key, in order
  ReplacementTables tables_;
};

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_REPLACEMENT_SET_H_
