// The folded replace-all that the dictionary and transliteration share: an
// ordered list of replacement pairs, compiled once and then applied to any
// number of texts. The result is that of replacing each pair's key in turn,
// each on the text the pairs before it made; the cost of a call follows the
// text and what it matches, not the length of the list.
#ifndef TARNWICK_HELPER_REPLACEMENT_REPLACEMENT_SET_H_
#define TARNWICK_HELPER_REPLACEMENT_REPLACEMENT_SET_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "edits/edits.h"
#include "replacement/packed_pairs.h"
#include "replacement/replacement_run.h"
#include "replacement/replacement_tables.h"
#include "tarnwick_helper.h"

namespace tarnwick_helper {

class ReplacementSet {
 public:
  // The pairs apply in the order given; a pair with an empty key never does.
  // The set keeps its own copy of them. A pair is named, in explained runs,
  // by its index in the list starting at `list` (when given; by its place
  // in `pairs` otherwise).
  explicit ReplacementSet(const std::vector<const TextPair*>& pairs,
                          const TextPair* list = nullptr);
  explicit ReplacementSet(const std::vector<TextPair>& pairs);

  // Every pair in turn replaces each case-insensitive occurrence of its key
  // in the text by its value, left to right, the search resuming after each
  // inserted value; each pair sees what the pairs before it made. Safe to
  // call from several threads at once. The keys were folded in the locale
  // of the moment the set was made; its owner makes it again when the locale
  // folds them otherwise (LocaleFingerprint).
  // The key and value of a compiled pair, as a cause names it.
  std::u16string_view Key(std::uint32_t entry) const { return entries_.Key(entry); }
  std::u16string_view Value(std::uint32_t entry) const { return entries_.Value(entry); }

  // An EditRecorder hears which pair replaced what, as an entry of `list`.
  template <typename Edits = NoEdits>
  std::u16string Apply(std::u16string text, Edits edits = {},
                       CauseList list = CauseList::kDictionary) const {
    if (text.empty() || entries_.Empty()) return text;
    if constexpr (Edits::kRecords) {
      return RunReplacements(tables_, entries_, std::move(text),
                             RunEdits{edits, EntryCauses{list, &list_index_}});
    } else {
      return RunReplacements(tables_, entries_, std::move(text), NoEdits{});
    }
  }

 private:
  PackedPairs entries_;  // the pairs with a key, in order
  std::vector<std::uint32_t> list_index_;  // of each of them
  ReplacementTables tables_;
};

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_REPLACEMENT_REPLACEMENT_SET_H_
