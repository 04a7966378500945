#include <optional>

#include "stages/stages.h"
#include "text/notation.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

inline std::u16string_view FirstNonEmpty(std::u16string_view a, std::u16string_view b,
                                         std::u16string_view fallback) {
  if (!a.empty()) return a;
  if (!b.empty()) return b;
  return fallback;
}

// The first entry for c, or null. An explained call looks it up through the
// compiled profile's own function, so that the plain one's look-up is the
// only one in this file and stays inlined.
template <typename Edits>
const UnicodeEntry* EntryOf(const WorkingProfile& w, char16_t c) {
  if constexpr (Edits::kRecords) {
    return w.CharacterEntry(c);
  } else {
    const auto found = w.characters.find(c);
    return found == w.characters.end() ? nullptr : &found->second;
  }
}

}  // namespace

template <typename Edits>
std::u16string ApplyCharacterReadings(std::u16string_view text, const WorkingProfile& w,
                                      bool single_character_mode, std::u16string out, Edits edits) {
  out.clear();
  if (w.characters.empty()) {
    out.assign(text);
    return out;
  }
  // The notation scan is only needed once some character has an entry.
  std::optional<NotationScan> scan;

  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const UnicodeEntry* const found = EntryOf<Edits>(w, c);
    if (found == nullptr) {
      out.push_back(c);
      continue;
    }
    if (!scan) scan.emplace(text);
    if (scan->KeepsNotation(i)) {
      out.push_back(c);
      continue;
    }
    const UnicodeEntry& entry = *found;
    const std::u16string_view self = text.substr(i, 1);
    const std::size_t written = out.size();
    if (single_character_mode) {
      // Both readings empty: the character is dropped.
      out.append(entry.alone.empty() ? entry.in_word : entry.alone);
    } else if (TouchesLetter(text, i)) {
      out.append(FirstNonEmpty(entry.in_word, entry.alone, self));
    } else {
      out.append(FirstNonEmpty(entry.alone, entry.in_word, self));
    }
    if constexpr (Edits::kRecords) edits.Replace(i, i + 1, written, out.size(), edits.Character(c));
  }
  return out;
}

template std::u16string ApplyCharacterReadings(std::u16string_view, const WorkingProfile&, bool,
                                               std::u16string, NoEdits);
template std::u16string ApplyCharacterReadings(std::u16string_view, const WorkingProfile&, bool,
                                               std::u16string, EditRecorder);

}  // namespace tarnwick_helper
