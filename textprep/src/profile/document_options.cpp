// The document's options, each set on its own over the base's value.
#include <cstdint>
#include <string>

#include "profile/document_reader.h"
#include "profile/document_text.h"

namespace tarnwick_helper {

namespace {

// Returns a pointer into the profile, so the caller sets the matched flag in place; null means the
// name is none of these, which ReadOptions turns into an "unknown member" error.
// spell_consonant_words is absent because it holds a number and is handled before this is asked.
bool* FlagNamed(Profile& profile, const std::string& name) {
  if (name == "dictionary_first") return &profile.dictionary_first;
  if (name == "use_dictionary") return &profile.use_dictionary;
  if (name == "read_text_symbols") return &profile.read_text_symbols;
  if (name == "join_prepositions_to_numbers") return &profile.join_prepositions_to_numbers;
  if (name == "join_postpositions_to_numbers") return &profile.join_postpositions_to_numbers;
  if (name == "spell_acronyms") return &profile.spell_acronyms;
  if (name == "read_english") return &profile.read_english;
  if (name == "split_code_names") return &profile.split_code_names;
  if (name == "read_dotted_numbers") return &profile.read_dotted_numbers;
  return nullptr;
}

}  // namespace

void ReadOptions(DocumentReader& reader, const Json& options) {
  if (!options.is_object()) return reader.Error("options", "expected an object");
  // Walks the recorded order because the object itself keeps its members sorted by name. The order
  // must come from the parse of this same document, since at() throws for a name the object lacks.
  for (const std::string& name : reader.order.options) {
    const Json& value = options.at(name);
    const std::string where = "options." + MemberName(name);
    if (name == "spell_consonant_words") {
      if (value.is_boolean()) {
        reader.profile.spell_consonant_words = value.get<bool>() ? 1 : 0;
      } else if (value.is_number_unsigned() && value.get<std::uint64_t>() <= UINT32_MAX) {
        // The bound was checked on the 64-bit value, so this narrowing loses nothing: 4294967295
        // is kept, 4294967296 is an error.
        reader.profile.spell_consonant_words = value.get<std::uint32_t>();
      } else {
        reader.Error(where, "expected true, false or an integer from 0 to 4294967295");
      }
    } else if (bool* flag = FlagNamed(reader.profile, name)) {
      // Any non-zero integer sets a flag, so 2 and -1 both count as true.
      if (value.is_boolean()) {
        *flag = value.get<bool>();
      } else if (value.is_number_integer()) {
        *flag = value.get<std::int64_t>() != 0;
      } else {
        reader.Error(where, "expected true, false or an integer");
      }
    } else {
      reader.Error(where, "unknown member");
    }
  }
}

}  // namespace tarnwick_helper
