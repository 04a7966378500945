#include "profile_document.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "text_primitives.h"
#include "whole_words.h"

namespace tarnwick_helper {

namespace {

// Members keep the document's order, so messages follow it too.
using Json = nlohmann::ordered_json;

// The parser has validated every string it hands out as UTF-8.
std::u16string Utf16Of(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < bytes.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    }
    if (cp < 0x10000) {
      out.push_back(static_cast<char16_t>(cp));
    } else {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// The length of the well-formed UTF-8 sequence at bytes[i], or 0.
std::size_t SequenceAt(std::string_view bytes, std::size_t i) {
  const auto lead = static_cast<unsigned char>(bytes[i]);
  if (lead < 0x80) return 1;
  const std::size_t extra = lead >= 0xC2 && lead < 0xE0   ? 1
                            : lead >= 0xE0 && lead < 0xF0 ? 2
                            : lead >= 0xF0 && lead < 0xF5 ? 3
                                                          : 0;
  if (extra == 0 || i + extra >= bytes.size()) return 0;
  char32_t cp = lead & (0x3F >> extra);
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(bytes[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return extra + 1;
}

// The parser quotes what it read, malformed bytes included; those are shown
// as <0xFF> so that a message is always well-formed.
std::string WellFormed(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = SequenceAt(bytes, i);
    if (length == 0) {
      char shown[8];
      std::snprintf(shown, sizeof shown, "<0x%02X>", static_cast<unsigned char>(bytes[i]));
      out += shown;
      ++i;
    } else {
      out.append(bytes, i, length);
      i += length;
    }
  }
  return out;
}

// A member's name as a message shows it: as it stands when it is a plain
// word, else quoted, so that no name can break a message's line.
std::string MemberName(const std::string& name) {
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
  return plain ? name : nlohmann::json(name).dump();
}

std::string CodeName(std::uint32_t code) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
  return name;
}

std::string Indexed(const std::string& name, std::size_t index) {
  return name + "[" + std::to_string(index) + "]";
}

// The parser's own text without its internal tag and place, which the
// message gives in its own form.
std::string ReasonOf(const std::string& what) {
  std::string reason = what;
  if (reason.rfind("[json.exception.", 0) == 0) {
    const std::size_t end = reason.find("] ");
    if (end != std::string::npos) reason.erase(0, end + 2);
  }
  const std::size_t place = reason.find(", column ");
  if (reason.rfind("parse error at line ", 0) == 0 && place != std::string::npos) {
    const std::size_t colon = reason.find(": ", place);
    if (colon != std::string::npos) reason.erase(0, colon + 2);
  }
  for (const char* filler : {"syntax error while parsing value - ",
                             "syntax error while parsing object key - ",
                             "syntax error while parsing object separator - ",
                             "syntax error while parsing object - ",
                             "syntax error while parsing array - "}) {
    if (reason.rfind(filler, 0) == 0) reason.erase(0, std::string(filler).size());
  }
  return WellFormed(reason);
}

// "line L, column C" of the byte the parser stopped at (counted from 1);
// columns count characters, not bytes.
std::string PlaceOfByte(std::string_view json, std::size_t byte) {
  const std::size_t end = std::min(json.size(), byte == 0 ? 0 : byte - 1);
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < end; ++i) {
    const auto unit = static_cast<unsigned char>(json[i]);
    if (unit == '\n') {
      ++line;
      column = 1;
    } else if ((unit & 0xC0) != 0x80) {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Watches the parser for a member given twice in one object, whose earlier
// value the document silently loses.
class RepeatedMembers {
 public:
  explicit RepeatedMembers(std::vector<ProfileMessage>& messages) : messages_(messages) {}

  bool operator()(int /*depth*/, nlohmann::detail::parse_event_t event, Json& parsed) {
    using Event = nlohmann::detail::parse_event_t;
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        BeginValue();
        frames_.push_back(Frame{event == Event::array_start, 0, {}, {}});
        break;
      case Event::object_end:
      case Event::array_end:
        if (!frames_.empty()) frames_.pop_back();
        break;
      case Event::key:
        if (!frames_.empty()) {
          Frame& frame = frames_.back();
          frame.key = parsed.get<std::string>();
          if (!frame.keys.insert(frame.key).second) {
            messages_.push_back(ProfileMessage{Severity::kWarning, Path(),
                                               "repeated member; only the last one counts"});
          }
        }
        break;
      case Event::value:
        BeginValue();
        break;
    }
    return true;
  }

 private:
  struct Frame {
    bool array;
    std::size_t count;  // values begun so far in an array
    std::string key;    // the member being read in an object
    std::set<std::string> keys;
  };

  void BeginValue() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
  }

  std::string Path() const {
    std::string path;
    for (const Frame& frame : frames_) {
      if (frame.array) {
        path = Indexed(path, frame.count - 1);
      } else {
        path += (path.empty() ? "" : ".") + MemberName(frame.key);
      }
    }
    return path;
  }

  std::vector<ProfileMessage>& messages_;
  std::vector<Frame> frames_;
};

// What the add functions refuse, and what the pipeline skips or never looks
// up, decided per list.
enum class KeyRule {
  kAny,     // dictionary, latin: any non-empty key
  kLetter,  // single_latin: looked up by one character, trimmed
  kSymbol,  // text_symbols: exactly one unit, looked up trimmed
  kWord,    // words: letters and digits only, matched as a whole word
};

class DocumentReader {
 public:
  DocumentReader(Profile& profile, std::vector<ProfileMessage>& messages)
      : profile_(profile), messages_(messages) {
    for (const UnicodeEntry& entry : profile.unicode) codes_.insert(entry.code);
    // In these lists the first entry for a key wins, so a key the profile
    // already holds is never used again.
    for (const TextPair& pair : profile.dictionary) keys_["dictionary"].emplace(LowerText(pair.key), "");
    for (const TextPair& pair : profile.latin) keys_["latin"].emplace(LowerText(pair.key), "");
    for (const TextPair& pair : profile.words) keys_["words"].emplace(LowerText(pair.key), "");
    for (const AcronymRule& rule : profile.acronyms) acronyms_.insert(rule.word);
  }

  void Read(const Json& document) {
    if (!document.is_object()) return Error("document", "expected a JSON object");
    for (const auto& [name, value] : document.items()) {
      if (name == "options") {
        Options(value);
      } else if (name == "decimal_point") {
        if (auto text = Text(value, name)) profile_.decimal_point = std::move(*text);
      } else if (name == "prepositions") {
        Words(value, name, profile_.prepositions);
      } else if (name == "postpositions") {
        Words(value, name, profile_.postpositions);
      } else if (name == "dictionary") {
        Pairs(value, name, KeyRule::kAny, profile_.dictionary);
      } else if (name == "latin") {
        Pairs(value, name, KeyRule::kAny, profile_.latin);
      } else if (name == "single_latin") {
        Pairs(value, name, KeyRule::kLetter, profile_.single_latin);
      } else if (name == "text_symbols") {
        Pairs(value, name, KeyRule::kSymbol, profile_.text_symbols);
      } else if (name == "unicode") {
        Unicode(value);
      } else if (name == "words") {
        Pairs(value, name, KeyRule::kWord, profile_.words);
      } else if (name == "acronyms") {
        Acronyms(value);
      } else {
        Error(MemberName(name), "unknown member");
      }
    }
  }

 private:
  void Error(std::string where, std::string what) {
    messages_.push_back(ProfileMessage{Severity::kError, std::move(where), std::move(what)});
  }
  void Warn(std::string where, std::string what) {
    messages_.push_back(ProfileMessage{Severity::kWarning, std::move(where), std::move(what)});
  }

  // A string without U+0000, which would end the text at the C boundary.
  std::optional<std::u16string> Text(const Json& value, const std::string& where) {
    if (!value.is_string()) {
      Error(where, "expected a string");
      return std::nullopt;
    }
    const std::string& bytes = value.get_ref<const std::string&>();
    if (bytes.find('\0') != std::string::npos) {
      Error(where, "contains U+0000");
      return std::nullopt;
    }
    return Utf16Of(bytes);
  }

  bool* Flag(const std::string& name) {
    if (name == "dictionary_first") return &profile_.dictionary_first;
    if (name == "use_dictionary") return &profile_.use_dictionary;
    if (name == "read_text_symbols") return &profile_.read_text_symbols;
    if (name == "join_prepositions_to_numbers") return &profile_.join_prepositions_to_numbers;
    if (name == "join_postpositions_to_numbers") return &profile_.join_postpositions_to_numbers;
    if (name == "spell_acronyms") return &profile_.spell_acronyms;
    return nullptr;
  }

  void Options(const Json& options) {
    if (!options.is_object()) return Error("options", "expected an object");
    for (const auto& [name, value] : options.items()) {
      const std::string where = "options." + MemberName(name);
      if (name == "spell_consonant_words") {
        if (value.is_boolean()) {
          profile_.spell_consonant_words = value.get<bool>() ? 1 : 0;
        } else if (value.is_number_unsigned() && value.get<std::uint64_t>() <= UINT32_MAX) {
          profile_.spell_consonant_words = value.get<std::uint32_t>();
        } else {
          Error(where, "expected true, false or an integer from 0 to 4294967295");
        }
      } else if (bool* flag = Flag(name)) {
        if (value.is_boolean()) {
          *flag = value.get<bool>();
        } else if (value.is_number_integer()) {
          *flag = value.get<std::int64_t>() != 0;
        } else {
          Error(where, "expected true, false or an integer");
        }
      } else {
        Error(where, "unknown member");
      }
    }
  }

  void Words(const Json& list, const std::string& name, std::vector<std::u16string>& words) {
    if (!list.is_array()) return Error(name, "expected an array of strings");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = Indexed(name, i);
      std::optional<std::u16string> word = Text(list[i], where);
      if (!word) continue;
      if (word->empty()) {
        Warn(where, "empty word");
        continue;
      }
      if (TrimText(*word).empty()) Warn(where, "blank word");
      words.push_back(std::move(*word));
    }
  }

  // Warns about a key the library would ignore; false when the add function
  // refuses it, so that it is not stored.
  bool KeyKept(const std::u16string& key, const Json& json_key, KeyRule rule,
               const std::string& where) {
    if (key.empty()) {
      Warn(where, "empty key");
      return false;
    }
    if (rule == KeyRule::kSymbol && key.size() != 1) {
      Warn(where, json_key.dump() + " is not one character");
      return false;
    }
    if (rule == KeyRule::kAny) return true;
    if (rule == KeyRule::kWord) {
      if (IsWordKey(key)) return true;
      Warn(where, json_key.dump() + " holds a character that is neither a letter nor a digit, "
                                    "so it never matches a whole word");
      return false;
    }
    const std::u16string trimmed = TrimText(key);
    if (trimmed.empty()) {
      Warn(where, "blank key");
    } else if (trimmed.size() != 1) {
      Warn(where, json_key.dump() + " is not one character");
    }
    return true;
  }

  void Pairs(const Json& list, const std::string& name, KeyRule rule,
             std::vector<TextPair>& pairs) {
    if (!list.is_array()) return Error(name, "expected an array of [key, value] pairs");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = Indexed(name, i);
      const Json& pair = list[i];
      if (!pair.is_array() || pair.size() != 2) {
        Error(where, "expected [key, value]");
        continue;
      }
      std::optional<std::u16string> key = Text(pair[0], Indexed(where, 0));
      std::optional<std::u16string> value = Text(pair[1], Indexed(where, 1));
      if (!key || !value || !KeyKept(*key, pair[0], rule, Indexed(where, 0))) continue;
      Repeated(name, where, *key, pair[0], rule);
      pairs.push_back(TextPair{std::move(*key), std::move(*value)});
    }
  }

  // Warns about a key the list already has, compared as its reader compares
  // keys. In dictionary and latin the first entry for a key wins (a later one
  // no longer finds its key); in single_latin and text_symbols the last one
  // does, which layering relies on, so only a repeat inside one document
  // loses an entry there.
  void Repeated(const std::string& name, const std::string& where, const std::u16string& key,
                const Json& json_key, KeyRule rule) {
    const bool first_wins = rule == KeyRule::kAny || rule == KeyRule::kWord;
    const std::u16string folded = LowerText(first_wins ? key : TrimText(key));
    if (folded.empty()) return;  // blank: warned about already
    const auto [earlier, added] = keys_[name].emplace(folded, where);
    if (added) return;
    if (first_wins) {
      Warn(Indexed(where, 0), json_key.dump() + " has an earlier entry; only the first is used");
    } else {
      Warn(Indexed(where, 0),
           json_key.dump() + " is also " + earlier->second + ", whose reading this one replaces");
      earlier->second = where;
    }
  }

  // Pairs [word, "spell" | "read"]; the word is matched with its case, so
  // repeats are too.
  void Acronyms(const Json& list) {
    if (!list.is_array()) return Error("acronyms", R"(expected an array of [word, "spell" | "read"] pairs)");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = Indexed("acronyms", i);
      const Json& pair = list[i];
      if (!pair.is_array() || pair.size() != 2) {
        Error(where, R"(expected [word, "spell" | "read"])");
        continue;
      }
      std::optional<std::u16string> word = Text(pair[0], Indexed(where, 0));
      const Json& how = pair[1];
      const bool known_how = how.is_string() && (how == "spell" || how == "read");
      if (!known_how) Error(Indexed(where, 1), R"(expected "spell" or "read")");
      if (!word || !known_how) continue;
      if (!IsAcronymWord(*word)) {
        Warn(Indexed(where, 0), pair[0].dump() +
                                    " is not a word of two or more capitals of one script "
                                    "(Latin or Russian), so it never matches");
        continue;
      }
      if (!acronyms_.insert(*word).second) {
        Warn(Indexed(where, 0), pair[0].dump() + " has an earlier entry; only the first is used");
      }
      profile_.acronyms.push_back(AcronymRule{std::move(*word), how == "spell"});
    }
  }

  // The unit a unicode entry reads: a number or a one-character string.
  std::optional<std::uint32_t> Code(const Json& code, const std::string& where) {
    if (code.is_number_integer()) {
      if (!code.is_number_unsigned() || code.get<std::uint64_t>() == 0) {
        Warn(where, code.dump() + " is not a positive code");
        return std::nullopt;
      }
      if (code.get<std::uint64_t>() > 0xFFFF) {
        Warn(where, code.dump() + " is beyond U+FFFF and never matches a unit of a text");
        return std::nullopt;
      }
      return code.get<std::uint32_t>();
    }
    if (code.is_string()) {
      std::optional<std::u16string> text = Text(code, where);
      if (!text) return std::nullopt;
      if (text->size() != 1) {
        Warn(where, code.dump() + " is not one character");
        return std::nullopt;
      }
      return (*text)[0];
    }
    Error(where, "expected a code from 1 to 65535 or a one-character string");
    return std::nullopt;
  }

  void Unicode(const Json& list) {
    if (!list.is_array()) return Error("unicode", "expected an array of entries");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = Indexed("unicode", i);
      const Json& entry = list[i];
      if (!entry.is_object()) {
        Error(where, R"(expected {"code": ..., "in_word": ..., "alone": ...})");
        continue;
      }
      bool known = true;
      for (const auto& [name, value] : entry.items()) {
        if (name != "code" && name != "in_word" && name != "alone") {
          Error(where + "." + MemberName(name), "unknown member");
          known = false;
        }
      }
      const std::optional<std::u16string> in_word =
          entry.contains("in_word") ? Text(entry.at("in_word"), where + ".in_word") : u"";
      const std::optional<std::u16string> alone =
          entry.contains("alone") ? Text(entry.at("alone"), where + ".alone") : u"";
      if (!entry.contains("code")) {
        Error(where, "missing member \"code\"");
        continue;
      }
      const std::optional<std::uint32_t> code = Code(entry.at("code"), where + ".code");
      if (!known || !in_word || !alone || !code) continue;
      if (!codes_.insert(*code).second) {
        Warn(where + ".code", CodeName(*code) + " has an earlier entry; only the first is used");
      }
      profile_.unicode.push_back(UnicodeEntry{*code, *in_word, *alone});
    }
  }

  Profile& profile_;
  std::vector<ProfileMessage>& messages_;
  std::unordered_set<std::uint32_t> codes_;  // codes that already have an entry
  std::unordered_set<std::u16string> acronyms_;  // words the acronym list already has
  // Per list, the folded keys met so far and where (empty: in the profile).
  std::unordered_map<std::string, std::unordered_map<std::u16string, std::string>> keys_;
};

}  // namespace

ProfileEdit ReadProfileDocument(std::string_view json, bool strict, const Profile& base) {
  ProfileEdit edit{base, {}};
  Json document;
  try {
    document = Json::parse(json.begin(), json.end(), RepeatedMembers(edit.messages));
  } catch (const Json::parse_error& e) {
    edit.messages.push_back(ProfileMessage{Severity::kError, PlaceOfByte(json, e.byte),
                                           "not valid JSON: " + ReasonOf(e.what())});
  } catch (const Json::exception& e) {  // a number beyond what a double holds
    edit.messages.push_back(
        ProfileMessage{Severity::kError, "document", "not valid JSON: " + ReasonOf(e.what())});
  }
  if (!HasErrors(edit.messages)) DocumentReader(edit.result, edit.messages).Read(document);
  if (strict) {
    for (ProfileMessage& message : edit.messages) message.severity = Severity::kError;
  }
  return edit;
}

bool HasErrors(const std::vector<ProfileMessage>& messages) {
  return std::any_of(messages.begin(), messages.end(), [](const ProfileMessage& message) {
    return message.severity == Severity::kError;
  });
}

std::u16string MessageLines(const std::vector<ProfileMessage>& messages) {
  std::string lines;
  for (const ProfileMessage& message : messages) {
    lines += message.severity == Severity::kError ? "error: " : "warning: ";
    lines += message.where + ": " + message.what + "\n";
  }
  return Utf16Of(lines);
}

}  // namespace tarnwick_helper
