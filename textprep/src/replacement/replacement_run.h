// One application of compiled replacement pairs to one text.
#ifndef TARNWICK_HELPER_REPLACEMENT_REPLACEMENT_RUN_H_
#define TARNWICK_HELPER_REPLACEMENT_REPLACEMENT_RUN_H_

#include <string>

#include "edits/edits.h"
#include "replacement/packed_pairs.h"
#include "replacement/replacement_origins.h"
#include "replacement/replacement_tables.h"

namespace tarnwick_helper {

// The text after each entry, in order, has replaced every case-insensitive
// occurrence of its key by its value, left to right, the search resuming
// after each inserted value. `tables` are compiled from `entries`, with the
// fold of the current locale. With RunEdits, its recorder hears which
// entries replaced what; with NoEdits nothing is recorded.
template <typename Edits>
std::u16string RunReplacements(const ReplacementTables& tables, const PackedPairs& entries,
                               std::u16string text, Edits edits);

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_REPLACEMENT_REPLACEMENT_RUN_H_
