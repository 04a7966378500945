#include "profile/profile_document.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <utility>

#include "profile/keyed_lists.h"
#include "profile/whole_words.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

// Objects are kept sorted by member name, so that a document with many
// members parses in O(n log n) (an object that kept its order would search
// all earlier members for each new one); MemberOrder keeps the order of the
// objects the reader reads, so messages follow the document.
using Json = nlohmann::json;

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

// The parser quotes what it read, malformed bytes included, and a layer's
// name may hold any byte; malformed bytes and control characters are shown
// as <0xFF>, so that a message is always one well-formed line.
std::string WellFormed(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = SequenceAt(bytes, i);
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (length == 0 || byte < 0x20 || byte == 0x7F) {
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

// The members of the objects the reader reads, in document order, each
// once: the document's, those of its (last) "options", and per element of
// its (last) "unicode" those of that element when it is an object.
struct MemberOrder {
  std::vector<std::string> document;
  std::vector<std::string> options;
  std::vector<std::vector<std::string>> unicode;
};

// Builds the document as nlohmann's DOM parser does, through its SAX
// interface, and watches it on the way: records the MemberOrder, and warns
// about a member given twice in one object, whose earlier value the
// document silently loses. (nlohmann's parser with a callback scans the
// parent of every object that ends, so that an array of n objects costs n
// squared; its plain DOM parser does not.)
//
// Only the objects the reader reads are watched: the document, its
// "options" and the entries of its "unicode". Every other object is a fault
// the reader reports at its own place, or inside a member given twice,
// reported already; leaving them out keeps each message short (a path of at
// most three steps, all but the last of them fixed names), so that no
// nesting of long names makes the messages grow faster than the document.
class WatchingParser : public nlohmann::detail::json_sax_dom_parser<Json> {
  using Dom = nlohmann::detail::json_sax_dom_parser<Json>;

 public:
  WatchingParser(Json& document, std::vector<ProfileMessage>& messages, MemberOrder& order)
      : Dom(document, true), messages_(messages), order_(order) {}

  // The SAX events nlohmann's parser calls, hiding the DOM parser's own.
  bool null() { return BeginValue(), Dom::null(); }
  bool boolean(bool value) { return BeginValue(), Dom::boolean(value); }
  bool number_integer(Json::number_integer_t value) {
    return BeginValue(), Dom::number_integer(value);
  }
  bool number_unsigned(Json::number_unsigned_t value) {
    return BeginValue(), Dom::number_unsigned(value);
  }
  bool number_float(Json::number_float_t value, const std::string& text) {
    return BeginValue(), Dom::number_float(value, text);
  }
  bool string(std::string& value) { return BeginValue(), Dom::string(value); }
  bool binary(Json::binary_t& value) { return BeginValue(), Dom::binary(value); }
  bool start_object(std::size_t size) { return Start(false), Dom::start_object(size); }
  bool start_array(std::size_t size) { return Start(true), Dom::start_array(size); }
  bool end_object() { return End(), Dom::end_object(); }
  bool end_array() { return End(), Dom::end_array(); }
  bool key(std::string& name) { return Key(name), Dom::key(name); }

 private:
  enum class Kind { kDocument, kOptions, kUnicode, kUnicodeEntry, kOther };

  struct Frame {
    Kind kind;
    std::size_t count;  // values begun so far in the unicode array
    std::string key;    // the member being read in a watched object
    std::set<std::string> keys;
  };

  void Start(bool array) {
    BeginValue();
    const Kind kind = KindOfNew(array);
    if (kind == Kind::kOptions) order_.options.clear();
    if (kind == Kind::kUnicode) order_.unicode.clear();
    frames_.push_back(Frame{kind, 0, {}, {}});
  }

  void End() {
    if (!frames_.empty()) frames_.pop_back();
  }

  void Key(const std::string& name) {
    if (frames_.empty() || !Watched(frames_.back().kind)) return;
    Frame& frame = frames_.back();
    frame.key = name;
    if (frame.keys.insert(name).second) {
      NamesOf(frame.kind).push_back(name);
    } else {
      messages_.push_back(ProfileMessage{Severity::kWarning, Path(),
                                         "repeated member; only the last one counts"});
    }
  }

  static bool Watched(Kind kind) {
    return kind == Kind::kDocument || kind == Kind::kOptions || kind == Kind::kUnicodeEntry;
  }

  std::vector<std::string>& NamesOf(Kind kind) {
    if (kind == Kind::kDocument) return order_.document;
    if (kind == Kind::kOptions) return order_.options;
    return order_.unicode.back();
  }

  // What the object or array that starts now is, told by where it starts.
  Kind KindOfNew(bool array) const {
    if (frames_.empty()) return array ? Kind::kOther : Kind::kDocument;
    const Frame& parent = frames_.back();
    if (parent.kind == Kind::kDocument) {
      if (!array && parent.key == "options") return Kind::kOptions;
      if (array && parent.key == "unicode") return Kind::kUnicode;
    }
    if (parent.kind == Kind::kUnicode && !array) return Kind::kUnicodeEntry;
    return Kind::kOther;
  }

  // A value begins; in the unicode array, it is the next element.
  void BeginValue() {
    if (!frames_.empty() && frames_.back().kind == Kind::kUnicode) {
      ++frames_.back().count;
      order_.unicode.emplace_back();
    }
  }

  std::string Path() const {
    std::string path;
    for (const Frame& frame : frames_) {
      if (frame.kind == Kind::kUnicode) {
        path = Indexed(path, frame.count - 1);
      } else {
        path += (path.empty() ? "" : ".") + MemberName(frame.key);
      }
    }
    return path;
  }

  std::vector<ProfileMessage>& messages_;
  MemberOrder& order_;
  std::vector<Frame> frames_;
};

class DocumentReader {
 public:
  DocumentReader(ProfileEdit& edit, const ReadingOptions& options, const MemberOrder& order)
      : profile_(edit.result),
        origins_(edit.origins),
        messages_(edit.messages),
        options_(options),
        order_(order) {}

  void Read(const Json& document) {
    if (!document.is_object()) return Error("document", "expected a JSON object");
    for (const std::string& name : order_.document) {
      const Json& value = document.at(name);
      const PairList* pairs = PairListNamed(name);
      if (name == "options") {
        Options(value);
      } else if (name == "decimal_point") {
        if (auto text = Text(value, name)) profile_.decimal_point = std::move(*text);
      } else if (name == "prepositions") {
        Words(value, name, profile_.prepositions);
      } else if (name == "postpositions") {
        Words(value, name, profile_.postpositions);
      } else if (pairs != nullptr) {
        Pairs(value, *pairs);
      } else if (name == "unicode") {
        Unicode(value);
      } else if (name == "acronyms") {
        Acronyms(value);
      } else if (name == "currencies") {
        Currencies(value);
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
    if (name == "read_english") return &profile_.read_english;
    if (name == "split_code_names") return &profile_.split_code_names;
    if (name == "read_dotted_numbers") return &profile_.read_dotted_numbers;
    return nullptr;
  }

  void Options(const Json& options) {
    if (!options.is_object()) return Error("options", "expected an object");
    for (const std::string& name : order_.options) {
      const Json& value = options.at(name);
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
    if (const WordKeyRule* word = WordKeyRuleOf(rule)) {
      if (word->accepts(key)) return true;
      Warn(where, json_key.dump() + " holds a character that is " + word->fault);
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

  // Whether [key, value, "first"] asks to run first; nothing, with an error,
  // when its third member is anything else.
  std::optional<bool> RunsFirst(const Json& pair, const PairList& list, const std::string& where) {
    if (pair.size() == 2) return false;
    if (!list.can_run_first) {
      Error(where, "expected [key, value]");
    } else if (pair[2] != "first") {
      Error(Indexed(where, 2), "expected \"first\"");
    } else if (pair[1].is_null()) {
      Error(Indexed(where, 2), "a removal has no place to run in");
    } else {
      return true;
    }
    return std::nullopt;
  }

  // [key, value], [key, null] to remove the key's entries, and in a list
  // whose order matters [key, value, "first"].
  void Pairs(const Json& json, const PairList& list) {
    const std::string name = list.list.name;
    if (!json.is_array()) return Error(name, "expected an array of [key, value] pairs");
    ListReading<TextPair> reading(list.list, profile_, origins_, options_, messages_);
    for (std::size_t i = 0; i < json.size(); ++i) {
      const std::string where = Indexed(name, i);
      const Json& pair = json[i];
      if (!pair.is_array() || pair.size() < 2 || pair.size() > 3) {
        Error(where, "expected [key, value]");
        continue;
      }
      const std::optional<bool> first = RunsFirst(pair, list, where);
      if (!first) continue;
      std::optional<std::u16string> key = Text(pair[0], Indexed(where, 0));
      std::optional<std::u16string> value =
          pair[1].is_null() ? u"" : Text(pair[1], Indexed(where, 1));
      if (!key || !value || !KeyKept(*key, pair[0], list.rule, Indexed(where, 0))) continue;
      LayerEntry entry{where, Indexed(where, 0), pair[0].dump(), {}, pair[1].is_null(), *first};
      std::optional<TextPair> kept;
      if (entry.remove) {
        entry.key = list.list.key(TextPair{*key, {}});
      } else {
        kept = TextPair{std::move(*key), std::move(*value)};
      }
      reading.Add(std::move(entry), std::move(kept));
    }
    reading.Finish(profile_, origins_);
  }

  // Pairs [word, "spell" | "read"], and [word, null] to remove the word's
  // entry; the word is matched with its case, so repeats are too.
  void Acronyms(const Json& list) {
    if (!list.is_array()) {
      return Error("acronyms", R"(expected an array of [word, "spell" | "read"] pairs)");
    }
    ListReading<AcronymRule> reading(kAcronymList, profile_, origins_, options_, messages_);
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = Indexed("acronyms", i);
      const Json& pair = list[i];
      if (!pair.is_array() || pair.size() != 2) {
        Error(where, R"(expected [word, "spell" | "read"])");
        continue;
      }
      std::optional<std::u16string> word = Text(pair[0], Indexed(where, 0));
      const Json& how = pair[1];
      const bool remove = how.is_null();
      const bool known_how = remove || (how.is_string() && (how == "spell" || how == "read"));
      if (!known_how) Error(Indexed(where, 1), R"(expected "spell", "read" or null)");
      if (!word || !known_how) continue;
      if (!IsAcronymWord(*word)) {
        Warn(Indexed(where, 0), pair[0].dump() +
                                    " is not a word of two or more capitals of one script "
                                    "(Latin or Russian), so it never matches");
        continue;
      }
      AcronymRule rule{std::move(*word), how == "spell"};
      LayerEntry entry{where, Indexed(where, 0), pair[0].dump(), AcronymKey(rule), remove, false};
      reading.Add(std::move(entry),
                  remove ? std::nullopt : std::optional<AcronymRule>(std::move(rule)));
    }
    reading.Finish(profile_, origins_);
  }

  // Warns about a sign the library would ignore; false when the add
  // function refuses it, so that it is not stored.
  bool SignKept(const std::u16string& sign, const Json& json_sign, const std::string& where) {
    if (IsCurrencySign(sign)) return true;
    if (sign.empty()) {
      Warn(where, "empty key");
    } else if (sign.size() != 1) {
      Warn(where, json_sign.dump() + " is not one character");
    } else if (IsLetter(sign[0]) || IsAsciiDigit(sign[0])) {
      Warn(where, json_sign.dump() + " is a letter or a digit, not a sign, so it never matches");
    } else {
      Warn(where, "blank key");
    }
    return false;
  }

  // The forms of a currency's name after its sign, each a non-empty string;
  // nothing when one is not, with its message.
  std::optional<CurrencyEntry> CurrencyForms(const Json& entry, const std::string& where) {
    static constexpr std::u16string CurrencyEntry::*kForms[] = {
        &CurrencyEntry::one, &CurrencyEntry::few, &CurrencyEntry::many};
    CurrencyEntry currency;
    bool kept = true;
    for (std::size_t k = 1; k <= 3; ++k) {
      std::optional<std::u16string> form = Text(entry[k], Indexed(where, k));
      if (form && form->empty()) Warn(Indexed(where, k), "empty form");
      if (!form || form->empty()) {
        kept = false;
      } else {
        currency.*kForms[k - 1] = std::move(*form);
      }
    }
    if (!kept) return std::nullopt;
    return currency;
  }

  // [sign, one, few, many], and [sign, null] to remove the sign's entry; the
  // sign is matched as it is, so repeats are too.
  void Currencies(const Json& list) {
    if (!list.is_array()) {
      return Error("currencies", "expected an array of [sign, one, few, many] entries");
    }
    ListReading<CurrencyEntry> reading(kCurrencyList, profile_, origins_, options_, messages_);
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = Indexed("currencies", i);
      const Json& entry = list[i];
      const bool remove = entry.is_array() && entry.size() == 2 && entry[1].is_null();
      if (!entry.is_array() || (entry.size() != 4 && !remove)) {
        Error(where, "expected [sign, one, few, many]");
        continue;
      }
      std::optional<std::u16string> sign = Text(entry[0], Indexed(where, 0));
      const bool sign_kept = sign && SignKept(*sign, entry[0], Indexed(where, 0));
      std::optional<CurrencyEntry> currency;
      if (!remove) currency = CurrencyForms(entry, where);
      if (!sign_kept || (!remove && !currency)) continue;
      if (currency) currency->sign = *sign;
      LayerEntry layered{where, Indexed(where, 0), entry[0].dump(), std::move(*sign), remove,
                         false};
      reading.Add(std::move(layered), std::move(currency));
    }
    reading.Finish(profile_, origins_);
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

  // {"code": ..., "remove": true} removes the code's entries; it gives no
  // reading.
  std::optional<bool> Removal(const Json& entry, const std::string& where) {
    if (!entry.contains("remove")) return false;
    const Json& remove = entry.at("remove");
    if (!remove.is_boolean()) {
      Error(where + ".remove", "expected true or false");
      return std::nullopt;
    }
    if (remove.get<bool>() && (entry.contains("in_word") || entry.contains("alone"))) {
      Error(where, "a removal gives no reading");
      return std::nullopt;
    }
    return remove.get<bool>();
  }

  void Unicode(const Json& list) {
    if (!list.is_array()) return Error("unicode", "expected an array of entries");
    ListReading<UnicodeEntry> reading(kUnicodeList, profile_, origins_, options_, messages_);
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = Indexed("unicode", i);
      const Json& entry = list[i];
      if (!entry.is_object()) {
        Error(where, R"(expected {"code": ..., "in_word": ..., "alone": ...})");
        continue;
      }
      bool known = true;
      for (const std::string& name : order_.unicode[i]) {
        if (name != "code" && name != "in_word" && name != "alone" && name != "remove") {
          Error(where + "." + MemberName(name), "unknown member");
          known = false;
        }
      }
      const std::optional<std::u16string> in_word =
          entry.contains("in_word") ? Text(entry.at("in_word"), where + ".in_word") : u"";
      const std::optional<std::u16string> alone =
          entry.contains("alone") ? Text(entry.at("alone"), where + ".alone") : u"";
      const std::optional<bool> remove = Removal(entry, where);
      if (!entry.contains("code")) {
        Error(where, "missing member \"code\"");
        continue;
      }
      const std::optional<std::uint32_t> code = Code(entry.at("code"), where + ".code");
      if (!known || !in_word || !alone || !remove || !code) continue;
      UnicodeEntry read{*code, *in_word, *alone};
      LayerEntry layered{where, where + ".code", CodeName(*code), CodeKey(read), *remove, false};
      reading.Add(std::move(layered),
                  *remove ? std::nullopt : std::optional<UnicodeEntry>(std::move(read)));
    }
    reading.Finish(profile_, origins_);
  }

  Profile& profile_;
  EntryOrigins& origins_;
  std::vector<ProfileMessage>& messages_;
  const ReadingOptions& options_;
  const MemberOrder& order_;
};

}  // namespace

ProfileEdit ReadProfileDocument(std::string_view json, const ReadingOptions& options,
                                const Profile& base, const EntryOrigins& base_origins) {
  ProfileEdit edit{base, base_origins, {}};
  Json document;
  MemberOrder order;
  try {
    WatchingParser parser(document, edit.messages, order);
    Json::sax_parse(json.begin(), json.end(), &parser);
  } catch (const Json::parse_error& e) {
    edit.messages.push_back(ProfileMessage{Severity::kError, PlaceOfByte(json, e.byte),
                                           "not valid JSON: " + ReasonOf(e.what())});
  } catch (const Json::exception& e) {  // a number beyond what a double holds
    edit.messages.push_back(
        ProfileMessage{Severity::kError, "document", "not valid JSON: " + ReasonOf(e.what())});
  }
  // A layer's name is a file's name, which may be in any encoding.
  ReadingOptions named = options;
  named.layer = WellFormed(options.layer);
  if (!HasErrors(edit.messages)) DocumentReader(edit, named, order).Read(document);
  if (options.strict) {
    for (ProfileMessage& message : edit.messages) {
      if (message.severity == Severity::kWarning) message.severity = Severity::kError;
    }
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
    switch (message.severity) {
      case Severity::kError:
        lines += "error: " + message.where + ": " + message.what + "\n";
        break;
      case Severity::kWarning:
        lines += "warning: " + message.where + ": " + message.what + "\n";
        break;
      case Severity::kNote:
        lines += "note: " + message.where + " " + message.what + "\n";
        break;
    }
  }
  return Utf16Of(lines);
}

}  // namespace tarnwick_helper
