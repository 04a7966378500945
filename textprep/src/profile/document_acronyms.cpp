// The acronym list, layered over the base's by word.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "profile/document_reader.h"
#include "profile/document_text.h"
#include "profile/whole_words.h"

namespace tarnwick_helper {

// Pairs [word, "spell" | "read"], and [word, null] to remove the word's
// entry; the word is matched with its case, so repeats are too.
void ReadAcronyms(DocumentReader& reader, const Json& list) {
  // A value that is not an array returns before Finish is reached, so nothing from it goes into
  // the profile; a bad pair inside an array costs only that pair.
  if (!list.is_array()) {
    return reader.Error("acronyms", R"(expected an array of [word, "spell" | "read"] pairs)");
  }
  ListReading<AcronymRule> reading = reader.ReadingOf(kAcronymList);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = Indexed("acronyms", i);
    const Json& pair = list[i];
    if (!pair.is_array() || pair.size() != 2) {
      reader.Error(where, R"(expected [word, "spell" | "read"])");
      continue;
    }
    std::optional<std::u16string> word = reader.Text(pair[0], Indexed(where, 0));
    const Json& how = pair[1];
    const bool remove = how.is_null();
    // The comparison is exact, so "Spell" is refused; null counts as known because it asks for
    // removal.
    const bool known_how = remove || (how.is_string() && (how == "spell" || how == "read"));
    if (!known_how) reader.Error(Indexed(where, 1), R"(expected "spell", "read" or null)");
    // Tested only after both elements were examined, so a bad second element is reported even when
    // the word is unusable.
    if (!word || !known_how) continue;
    if (!IsAcronymWord(*word)) {
      reader.Warn(Indexed(where, 0), pair[0].dump() +
                                         " is not a word of two or more capitals of one script "
                                         "(Latin or Russian), so it never matches");
      continue;
    }
    // For a removal the flag is merely false, since null is not "spell"; the rule then serves only
    // to give AcronymKey its word.
    AcronymRule rule{std::move(*word), how == "spell"};
    LayerEntry entry{where, Indexed(where, 0), pair[0].dump(), AcronymKey(rule), remove, false};
    // The key was taken from the rule above, before this move empties it.
    reading.Add(std::move(entry),
                remove ? std::nullopt : std::optional<AcronymRule>(std::move(rule)));
  }
  reading.Finish(reader.profile, reader.origins);
}

}  // namespace tarnwick_helper
