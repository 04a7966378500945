#include <optional>
#include <unordered_map>

#include "notation.h"
#include "stages.h"
#include "text_primitives.h"

namespace tarnwick_helper {

namespace {

using EntryIndex = std::unordered_map<char16_t, const UnicodeEntry*>;

// The first entry for each code unit, so that a long list costs one pass per
// call rather than one pass per character. Codes beyond one unit can never
// match a unit of the text and are left out.
EntryIndex IndexFirstEntries(const std::vector<UnicodeEntry>& entries) {
  EntryIndex index;
  index.reserve(entries.size());
  for (const auto& entry : entries) {
    if (entry.code <= 0xFFFF) index.emplace(static_cast<char16_t>(entry.code), &entry);
  }
  return index;
}

std::u16string_view FirstNonEmpty(std::u16string_view a, std::u16string_view b,
                                  std::u16string_view fallback) {
  if (!a.empty()) return a;
  if (!b.empty()) return b;
  return fallback;
}

}  // namespace

std::u16string ApplyCharacterReadings(std::u16string_view text, const WorkingProfile& w,
                                      bool single_character_mode) {
  if (w.unicode.empty()) return std::u16string(text);
  const EntryIndex index = IndexFirstEntries(w.unicode);
  // The notation scan is only needed once some character has an entry.
  std::optional<NotationScan> scan;

  std::u16string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const auto found = index.find(c);
    if (found == index.end()) {
      result.push_back(c);
      continue;
    }
    if (!scan) scan.emplace(text);
    if (scan->KeepsNotation(i)) {
      result.push_back(c);
      continue;
    }
    const UnicodeEntry& entry = *found->second;
    const std::u16string_view self = text.substr(i, 1);
    if (single_character_mode) {
      // Both readings empty: the character is dropped.
      result.append(entry.alone.empty() ? entry.in_word : entry.alone);
    } else if (TouchesLetter(text, i)) {
      result.append(FirstNonEmpty(entry.in_word, entry.alone, self));
    } else {
      result.append(FirstNonEmpty(entry.alone, entry.in_word, self));
    }
  }
  return result;
}

}  // namespace tarnwick_helper
