// The unicode list, layered over the base's by code.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "profile/document_reader.h"
#include "profile/document_text.h"

namespace tarnwick_helper {

namespace {

// The unit a unicode entry reads: a number or a one-character string.
std::optional<std::uint32_t> Code(DocumentReader& reader, const Json& code,
                                  const std::string& where) {
  // The parser stores an integer without a minus sign as unsigned, so one that is not unsigned
  // here is negative; zero is refused along with it.
  if (code.is_number_integer()) {
    if (!code.is_number_unsigned() || code.get<std::uint64_t>() == 0) {
      reader.Warn(where, code.dump() + " is not a positive code");
      return std::nullopt;
    }
    // Compared at 64 bits before the narrowing below, which would otherwise turn 4294967297 into
    // 1.
    if (code.get<std::uint64_t>() > 0xFFFF) {
      reader.Warn(where, code.dump() + " is beyond U+FFFF and never matches a unit of a text");
      return std::nullopt;
    }
    return code.get<std::uint32_t>();
  }
  if (code.is_string()) {
    std::optional<std::u16string> text = reader.Text(code, where);
    if (!text) return std::nullopt;
    // The size counts UTF-16 units, so a character beyond U+FFFF, which takes a surrogate pair,
    // has size 2 and is refused too.
    if (text->size() != 1) {
      reader.Warn(where, code.dump() + " is not one character");
      return std::nullopt;
    }
    return (*text)[0];
  }
  reader.Error(where, "expected a code from 1 to 65535 or a one-character string");
  return std::nullopt;
}

// {"code": ..., "remove": true} removes the code's entries; it gives no
// reading.
std::optional<bool> Removal(DocumentReader& reader, const Json& entry, const std::string& where) {
  // Three results are kept apart: false for an absent or false member, true for a removal, and
  // nothing when an error was reported and the entry must be dropped.
  if (!entry.contains("remove")) return false;
  const Json& remove = entry.at("remove");
  if (!remove.is_boolean()) {
    reader.Error(where + ".remove", "expected true or false");
    return std::nullopt;
  }
  // Presence alone makes the conflict: even an empty "in_word" beside "remove": true is an error.
  if (remove.get<bool>() && (entry.contains("in_word") || entry.contains("alone"))) {
    reader.Error(where, "a removal gives no reading");
    return std::nullopt;
  }
  return remove.get<bool>();
}

}  // namespace

void ReadUnicode(DocumentReader& reader, const Json& list) {
  if (!list.is_array()) return reader.Error("unicode", "expected an array of entries");
  ListReading<UnicodeEntry> reading = reader.ReadingOf(kUnicodeList);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = Indexed("unicode", i);
    const Json& entry = list[i];
    if (!entry.is_object()) {
      reader.Error(where, R"(expected {"code": ..., "in_word": ..., "alone": ...})");
      continue;
    }
    bool known = true;
    // The parser adds one list of names for each element of the array, objects or not, so index i
    // here and in the array mean the same element.
    for (const std::string& name : reader.order.unicode[i]) {
      if (name != "code" && name != "in_word" && name != "alone" && name != "remove") {
        reader.Error(where + "." + MemberName(name), "unknown member");
        known = false;
      }
    }
    // An absent reading becomes an empty string, so an empty optional can only mean a value that
    // Text refused.
    const std::optional<std::u16string> in_word =
        entry.contains("in_word") ? reader.Text(entry.at("in_word"), where + ".in_word") : u"";
    const std::optional<std::u16string> alone =
        entry.contains("alone") ? reader.Text(entry.at("alone"), where + ".alone") : u"";
    const std::optional<bool> remove = Removal(reader, entry, where);
    if (!entry.contains("code")) {
      reader.Error(where, "missing member \"code\"");
      continue;
    }
    const std::optional<std::uint32_t> code = Code(reader, entry.at("code"), where + ".code");
    // Tested only after all the parts were read, so that one entry can report several faults at
    // once; a single fault is enough to keep it out of the reading.
    if (!known || !in_word || !alone || !remove || !code) continue;
    UnicodeEntry read{*code, *in_word, *alone};
    // The key is taken from the entry here, before the entry is moved from in the call below.
    LayerEntry layered{where, where + ".code", CodeName(*code), CodeKey(read), *remove, false};
    reading.Add(std::move(layered),
                *remove ? std::nullopt : std::optional<UnicodeEntry>(std::move(read)));
  }
  reading.Finish(reader.profile, reader.origins);
}

}  // namespace tarnwick_helper
