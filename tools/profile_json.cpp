/*
 * Parses a JSON file and feeds its members to a library profile. LoadProfile reads and parses the
 * whole file, then ReadDocument picks a reader for each member by name; the readers check types
 * and pass the text on as UTF-16 through the library's C functions. A reader that meets a wrong
 * value throws a Fault with its place, which LoadProfile turns into a ProfileError headed by the
 * path. The profile is filled along the way, so what was added before a fault stays in it.
 */
#include "profile_json.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "utf8.h"

namespace tarnwick_tools {

namespace {

using nlohmann::json;

// A fault at a place in the document, e.g. "dictionary[2]".
struct Fault {
  std::string where;
  std::string what;
};

std::u16string TextAt(const json& value, const std::string& where) {
  if (!value.is_string()) throw Fault{where, "expected a string"};
  return Utf8ToUtf16(value.get<std::string>());
}

// The pointer is good only while the string lives. A temporary passed here lasts until the end of
// the full expression, which covers the library call it is an argument of.
const tarnwick_helper_char* C(const std::u16string& text) {
  return reinterpret_cast<const tarnwick_helper_char*>(text.c_str());
}

// Any integer but 0 counts as true, so 2 gives true, while 1.0 is parsed as a floating-point
// number and refused. The contains check must come first, since operator[] on a const object
// requires the key to exist.
bool FlagAt(const json& options, const char* name, bool fallback) {
  if (!options.contains(name)) return fallback;
  const json& value = options[name];
  if (!value.is_boolean() && !value.is_number_integer()) {
    throw Fault{std::string("options.") + name, "expected true, false or a number"};
  }
  return value.is_boolean() ? value.get<bool>() : value.get<long long>() != 0;
}

void ReadOptions(const json& options, tarnwick_helper_profile* profile) {
  if (!options.is_object()) throw Fault{"options", "expected an object"};
  // Names are checked before any value is read, so a misspelt option is reported instead of
  // silently leaving the fallback in force.
  for (const auto& [name, value] : options.items()) {
    static const char* const kKnown[] = {"spell_consonant_words",
                                         "dictionary_first",
                                         "use_dictionary",
                                         "read_text_symbols",
                                         "join_prepositions_to_numbers",
                                         "join_postpositions_to_numbers"};
    if (std::find(std::begin(kKnown), std::end(kKnown), name) == std::end(kKnown)) {
      throw Fault{"options." + name, "unknown option"};
    }
  }
  unsigned int spell = 1;
  if (options.contains("spell_consonant_words")) {
    const json& value = options["spell_consonant_words"];
    if (value.is_boolean()) {
      // The parser stores non-negative integers as unsigned, so 3 is taken as it is and true
      // becomes 1, while -1 and 1.5 end in the fault below.
      spell = value.get<bool>() ? 1 : 0;
    } else if (value.is_number_unsigned()) {
      spell = value.get<unsigned int>();
    } else {
      throw Fault{"options.spell_consonant_words", "expected true, false or a number >= 0"};
    }
  }
  // The call takes all six values at once, so an option left out is still passed, with the
  // fallback given here. A document without "options" never gets to this call.
  tarnwick_helper_profile_set_options(profile, spell, FlagAt(options, "dictionary_first", false),
                                      FlagAt(options, "use_dictionary", true),
                                      FlagAt(options, "read_text_symbols", false),
                                      FlagAt(options, "join_prepositions_to_numbers", false),
                                      FlagAt(options, "join_postpositions_to_numbers", false));
}

using AddWord = void (*)(tarnwick_helper_profile*, const tarnwick_helper_char*);
using AddPair = void (*)(tarnwick_helper_profile*, const tarnwick_helper_char*,
                         const tarnwick_helper_char*);

// Adds the words in array order. An empty array adds nothing; a fault at index 2 comes after words
// 0 and 1 have been added.
void ReadWords(const json& list, const std::string& name, AddWord add,
               tarnwick_helper_profile* profile) {
  if (!list.is_array()) throw Fault{name, "expected an array of strings"};
  for (std::size_t i = 0; i < list.size(); ++i) {
    add(profile, C(TextAt(list[i], name + "[" + std::to_string(i) + "]")));
  }
}

void ReadPairs(const json& list, const std::string& name, AddPair add,
               tarnwick_helper_profile* profile) {
  if (!list.is_array()) throw Fault{name, "expected an array of [key, value] pairs"};
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = name + "[" + std::to_string(i) + "]";
    const json& pair = list[i];
    if (!pair.is_array() || pair.size() != 2) throw Fault{where, "expected [key, value]"};
    // Both texts are checked before add runs, so a pair is never half added. A bad value in the
    // third dictionary pair is reported at dictionary[2][1].
    add(profile, C(TextAt(pair[0], where + "[0]")), C(TextAt(pair[1], where + "[1]")));
  }
}

int CodeAt(const json& code, const std::string& where) {
  if (code.is_number_integer()) {
    const long long value = code.get<long long>();
    if (value < 1 || value > 0xFFFF) throw Fault{where, "expected a code from 1 to 65535"};
    return static_cast<int>(value);
  }
  if (code.is_string()) {
    const std::u16string text = TextAt(code, where);
    // The size counts UTF-16 units: "№" is one unit and gives 8470, while a character beyond
    // U+FFFF takes a surrogate pair, has size 2 and is refused.
    if (text.size() != 1) throw Fault{where, "expected one UTF-16 character"};
    return text[0];
  }
  throw Fault{where, "expected a number or a one-character string"};
}

void ReadUnicode(const json& list, tarnwick_helper_profile* profile) {
  if (!list.is_array()) throw Fault{"unicode", "expected an array of entries"};
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = "unicode[" + std::to_string(i) + "]";
    const json& entry = list[i];
    if (!entry.is_object() || !entry.contains("code")) {
      throw Fault{where, "expected {\"code\": ..., \"in_word\": ..., \"alone\": ...}"};
    }
    // Only "code" is required; a missing reading is passed as an empty string. Named locals keep
    // both strings alive through the call below.
    const std::u16string in_word =
        entry.contains("in_word") ? TextAt(entry["in_word"], where + ".in_word") : u"";
    const std::u16string alone =
        entry.contains("alone") ? TextAt(entry["alone"], where + ".alone") : u"";
    tarnwick_helper_profile_add_unicode(profile, CodeAt(entry["code"], where + ".code"), C(in_word),
                                        C(alone));
  }
}

void ReadDocument(const json& doc, tarnwick_helper_profile* profile) {
  if (!doc.is_object()) throw Fault{"the document", "expected a JSON object"};
  // nlohmann::json keeps object members sorted by name, so they are applied in that order and not
  // in the file's: "dictionary" goes before "latin" wherever they stand. An unknown member is
  // therefore found only after those sorted before it have been applied.
  for (const auto& [name, value] : doc.items()) {
    if (name == "options") {
      ReadOptions(value, profile);
    } else if (name == "decimal_point") {
      tarnwick_helper_profile_set_decimal_point(profile, C(TextAt(value, name)));
    } else if (name == "prepositions") {
      ReadWords(value, name, tarnwick_helper_profile_add_preposition, profile);
    } else if (name == "postpositions") {
      ReadWords(value, name, tarnwick_helper_profile_add_postposition, profile);
    } else if (name == "dictionary") {
      ReadPairs(value, name, tarnwick_helper_profile_add_dictionary, profile);
    } else if (name == "latin") {
      ReadPairs(value, name, tarnwick_helper_profile_add_latin, profile);
    } else if (name == "single_latin") {
      ReadPairs(value, name, tarnwick_helper_profile_add_single_latin, profile);
    } else if (name == "text_symbols") {
      ReadPairs(value, name, tarnwick_helper_profile_add_text_symbol, profile);
    } else if (name == "unicode") {
      ReadUnicode(value, profile);
    } else {
      throw Fault{name, "unknown member"};
    }
  }
}

}  // namespace

void LoadProfile(const std::string& path, tarnwick_helper_profile* profile) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw ProfileError(path + ": cannot open the file");
  std::stringstream content;
  // An empty file leaves an empty string here, which the parser rejects, so it is reported as
  // invalid JSON.
  content << file.rdbuf();
  json doc;
  try {
    doc = json::parse(content.str());
  } catch (const json::parse_error& e) {
    throw ProfileError(path + ": not valid JSON: " + e.what());
  }
  try {
    ReadDocument(doc, profile);
  } catch (const Fault& fault) {
    // Gives messages such as "p.json: dictionary[2]: expected [key, value]". Fault does not derive
    // from std::exception, so it has to be converted here for callers that catch ProfileError.
    throw ProfileError(path + ": " + fault.where + ": " + fault.what);
  }
}

}  // namespace tarnwick_tools
