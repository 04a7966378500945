// The lists of [key, value] pairs (kPairLists), each layered over the
// base's by key.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "profile/document_reader.h"
#include "profile/document_text.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

// Warns about a key the library would ignore; false when the add function
// refuses it, so that it is not stored.
bool KeyKept(DocumentReader& reader, const std::u16string& key, const Json& json_key, KeyRule rule,
             const std::string& where) {
  if (key.empty()) {
    reader.Warn(where, "empty key");
    return false;
  }
  if (rule == KeyRule::kSymbol && key.size() != 1) {
    reader.Warn(where, json_key.dump() + " is not one character");
    return false;
  }
  if (rule == KeyRule::kAny) return true;
  if (const WordKeyRule* word = WordKeyRuleOf(rule)) {
    if (word->accepts(key)) return true;
    reader.Warn(where, json_key.dump() + " holds a character that is " + word->fault);
    return false;
  }
  const std::u16string trimmed = TrimText(key);
  if (trimmed.empty()) {
    reader.Warn(where, "blank key");
  } else if (trimmed.size() != 1) {
    reader.Warn(where, json_key.dump() + " is not one character");
  }
  return true;
}

// Whether [key, value, "first"] asks to run first; nothing, with an error,
// when its third member is anything else.
std::optional<bool> RunsFirst(DocumentReader& reader, const Json& pair, const PairList& list,
                              const std::string& where) {
  if (pair.size() == 2) return false;
  if (!list.can_run_first) {
    reader.Error(where, "expected [key, value]");
  } else if (pair[2] != "first") {
    reader.Error(Indexed(where, 2), "expected \"first\"");
  } else if (pair[1].is_null()) {
    reader.Error(Indexed(where, 2), "a removal has no place to run in");
  } else {
    return true;
  }
  return std::nullopt;
}

}  // namespace

// [key, value], [key, null] to remove the key's entries, and in a list
// whose order matters [key, value, "first"].
void ReadPairs(DocumentReader& reader, const Json& json, const PairList& list) {
  const std::string name = list.list.name;
  if (!json.is_array()) return reader.Error(name, "expected an array of [key, value] pairs");
  ListReading<TextPair> reading = reader.ReadingOf(list.list);
  for (std::size_t i = 0; i < json.size(); ++i) {
    const std::string where = Indexed(name, i);
    const Json& pair = json[i];
    if (!pair.is_array() || pair.size() < 2 || pair.size() > 3) {
      reader.Error(where, "expected [key, value]");
      continue;
    }
    const std::optional<bool> first = RunsFirst(reader, pair, list, where);
    if (!first) continue;
    std::optional<std::u16string> key = reader.Text(pair[0], Indexed(where, 0));
    std::optional<std::u16string> value =
        pair[1].is_null() ? u"" : reader.Text(pair[1], Indexed(where, 1));
    if (!key || !value || !KeyKept(reader, *key, pair[0], list.rule, Indexed(where, 0))) continue;
    LayerEntry entry{where, Indexed(where, 0), pair[0].dump(), {}, pair[1].is_null(), *first};
    std::optional<TextPair> kept;
    if (entry.remove) {
      entry.key = list.list.key(TextPair{*key, {}});
    } else {
      kept = TextPair{std::move(*key), std::move(*value)};
    }
    reading.Add(std::move(entry), std::move(kept));
  }
  reading.Finish(reader.profile, reader.origins);
}

}  // namespace tarnwick_helper
