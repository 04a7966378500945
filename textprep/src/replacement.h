// The folded replace-all that the dictionary and transliteration share: every
// case-insensitive occurrence of a key replaced by its value, one pair after
// the other, each pair working on the text the pairs before it produced.
//
//   ReplaceAllFolded, ReplaceAllInTurn, ReplacementSet
#ifndef TARNWICK_HELPER_REPLACEMENT_H_
#define TARNWICK_HELPER_REPLACEMENT_H_

#include <string>
#include <string_view>
#include <vector>

#include "tarnwick_helper.h"

namespace tarnwick_helper {

// Every case-insensitive occurrence of key replaced by value, left to right,
// each search resuming after the inserted value.
std::u16string ReplaceAllFolded(std::u16string_view text, std::u16string_view key,
                                std::u16string_view value);

// ReplaceAllFolded for each pair in turn, each on the text the ones before
// it produced.
std::u16string ReplaceAllInTurn(std::u16string text, const std::vector<const TextPair*>& pairs);

// An ordered list of pairs, kept for any number of texts.
class ReplacementSet {
 public:
  explicit ReplacementSet(const std::vector<const TextPair*>& pairs);
  explicit ReplacementSet(const std::vector<TextPair>& pairs);

  std::u16string Apply(std::u16string text) const {
    return ReplaceAllInTurn(std::move(text), order_);
  }

 private:
  std::vector<TextPair> entries_;
  std::vector<const TextPair*> order_;
};

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_REPLACEMENT_H_
