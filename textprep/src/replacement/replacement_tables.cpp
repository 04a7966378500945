#include "replacement/replacement_tables.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "text/text_primitives.h"

namespace tarnwick_helper {

// The distinct folded keys in ascending order, and the entries sorted by
// their key and then by their place in the list.
struct ReplacementTables::SortedKeys {
  std::u16string folded;  // every key folded, in list order
  // The distinct ones, as offset and length in `folded`.
  std::vector<std::pair<std::size_t, std::size_t>> key_spans;
  std::vector<std::uint32_t> entries_by_key;
  std::vector<std::uint32_t> entry_key;
  std::vector<std::uint32_t> key_entry_begin;

  std::vector<std::u16string_view> Keys() const {
    std::vector<std::u16string_view> keys;
    keys.reserve(key_spans.size());
    for (const auto& [offset, length] : key_spans) {
      keys.push_back(std::u16string_view(folded).substr(offset, length));
    }
    return keys;
  }
};

namespace {

// Four units of a key from `from` on, in one number, missing units as 0.
// Where two such numbers differ they order as the keys do; where they are
// equal the rest of the keys decides.
std::uint64_t FourUnits(std::u16string_view key, std::size_t from) {
  std::uint64_t units = 0;
  for (std::size_t i = from; i < from + 4; ++i)
    units = units << 16 | (i < key.size() ? key[i] : 0u);
  return units;
}

}  // namespace

ReplacementTables::SortedKeys ReplacementTables::SortKeys(const PackedPairs& entries) {
  SortedKeys sorted;
  sorted.folded = LowerText(entries.AllKeys());
  const std::u16string_view folded(sorted.folded);
  const auto key_of = [&](std::uint32_t entry) {
    return folded.substr(entries.KeyOffset(entry), entries.Key(entry).size());
  };

  // The first eight units travel with each entry, so that most comparisons
  // of the sort need not reach the keys themselves.
  struct Item {
    std::uint64_t head;
    std::uint64_t next;
    std::uint32_t entry;
  };
  std::vector<Item> items(entries.Size());
  for (std::uint32_t entry = 0; entry < items.size(); ++entry) {
    const std::u16string_view key = key_of(entry);
    items[entry] = Item{FourUnits(key, 0), FourUnits(key, 4), entry};
  }
  std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    if (a.head != b.head) return a.head < b.head;
    if (a.next != b.next) return a.next < b.next;
    const int order = key_of(a.entry).compare(key_of(b.entry));
    return order < 0 || (order == 0 && a.entry < b.entry);
  });

  sorted.entries_by_key.resize(items.size());
  sorted.entry_key.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::uint32_t entry = items[i].entry;
    sorted.entries_by_key[i] = entry;
    if (i == 0 || key_of(items[i - 1].entry) != key_of(entry)) {
      sorted.key_entry_begin.push_back(static_cast<std::uint32_t>(i));
      sorted.key_spans.emplace_back(entries.KeyOffset(entry), entries.Key(entry).size());
    }
    sorted.entry_key[entry] = static_cast<std::uint32_t>(sorted.key_spans.size() - 1);
  }
  sorted.key_entry_begin.push_back(static_cast<std::uint32_t>(items.size()));
  return sorted;
}

ReplacementTables::ReplacementTables(const PackedPairs& entries)
    : ReplacementTables(SortKeys(entries)) {}

ReplacementTables::ReplacementTables(SortedKeys sorted)
    : automaton(sorted.Keys()),
      entry_key(std::move(sorted.entry_key)),
      key_entry_begin(std::move(sorted.key_entry_begin)),
      key_entries(std::move(sorted.entries_by_key)) {}

std::uint32_t ReplacementTables::NextEntryFrom(std::uint32_t key, std::uint32_t from) const {
  const auto begin = key_entries.begin() + key_entry_begin[key];
  const auto end = key_entries.begin() + key_entry_begin[key + 1];
  const auto it = std::lower_bound(begin, end, from);
  return it == end ? kNoEntry : *it;
}

}  // namespace tarnwick_helper
