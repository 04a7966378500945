/*
 * Writes an explanation as one JSON document, appended piece by piece to a single UTF-16 buffer.
 * ExplanationJson walks the changes and then the origins, and hands each cause to WriteCause,
 * which looks up the key and value behind it in the profile. The writer keeps no nesting state:
 * callers place the commas and brackets themselves, so the order of the calls is the syntax of the
 * document. The profile must be the one whose lists the causes point into, because their indices
 * are used as they are.
 */
#include "explanation/explanation_json.h"

#include <cstdio>

#include "profile/letter_readings.h"
#include "profile/working_profile.h"

namespace tarnwick_helper {

namespace {

class JsonWriter {
 public:
  // Widens each char to one UTF-16 unit without decoding, so the text must be ASCII; a byte of a
  // longer UTF-8 sequence would become a wrong unit.
  void Raw(std::string_view ascii) { out_.append(ascii.begin(), ascii.end()); }

  void Number(std::size_t n) { Raw(std::to_string(n)); }

  void String(std::u16string_view text) {
    out_.push_back(u'"');
    for (const char16_t c : text) {
      if (c == u'"' || c == u'\\') {
        out_.push_back(u'\\');
        out_.push_back(c);
      } else if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF)) {
        // Six characters and the terminating zero need 7 bytes, since a char16_t never takes more
        // than four hex digits.
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
        Raw(escaped);
      } else {
        out_.push_back(c);
      }
    }
    out_.push_back(u'"');
  }

  // Escapes nothing, so it suits only fixed names without quotes, backslashes or control
  // characters; text from the input or the profile must go through String.
  void Ascii(std::string_view text) {
    out_.push_back(u'"');
    Raw(text);
    out_.push_back(u'"');
  }

  void Key(std::string_view name) {
    Ascii(name);
    out_.push_back(u':');
  }

  // Writes a half-open span as a pair, {1, 3} as [1,3]. The method's name hides the type inside
  // this class, hence the qualified parameter.
  void Span(const tarnwick_helper::Span& span) {
    Raw("[");
    Number(span.begin);
    Raw(",");
    Number(span.end);
    Raw("]");
  }

  std::u16string Take() { return std::move(out_); }

 private:
  std::u16string out_;
};

// Prefers the reading for a character standing alone and falls back to the one used inside a word.
// A character without an entry gives an empty view; otherwise the view points into the profile.
std::u16string_view UnicodeReading(const WorkingProfile& w, char16_t unit) {
  const auto found = w.characters.find(unit);
  if (found == w.characters.end()) return {};
  return found->second.alone.empty() ? found->second.in_word : found->second.alone;
}

// Starts with a comma, so it can only follow a member already written in the same object;
// WriteCause has written the index by then.
void WriteEntry(JsonWriter& json, std::u16string_view key, std::u16string_view value) {
  json.Raw(",");
  json.Key("key");
  json.String(key);
  json.Raw(",");
  json.Key("value");
  json.String(value);
}

// A built-in rule gives an object with the single member "rule". Any other cause gives "list",
// "index", "key" and "value", whatever the list, so a reader can treat all the lists alike. A
// value that can no longer be found is written as an empty string in the lists searched by unit or
// by word, except acronyms.
void WriteCause(JsonWriter& json, const Cause& cause, const WorkingProfile& w) {
  json.Raw("{");
  if (cause.list == CauseList::kRule) {
    json.Key("rule");
    json.Ascii(RuleName(cause.rule));
    json.Raw("}");
    return;
  }
  json.Key("list");
  json.Ascii(ListName(cause.list));
  json.Raw(",");
  json.Key("index");
  json.Number(cause.index);
  // A view of the single unit held in the cause, used as the key by the lists that are looked up
  // by character.
  const std::u16string_view unit(&cause.unit, 1);
  switch (cause.list) {
    case CauseList::kDictionary:
      WriteEntry(json, w.dictionary.Key(cause.entry), w.dictionary.Value(cause.entry));
      break;
    case CauseList::kLatin:
      WriteEntry(json, w.latin.Key(cause.entry), w.latin.Value(cause.entry));
      break;
    case CauseList::kSingleLatin:
      WriteEntry(json, w.single_latin[cause.index].key, w.single_latin[cause.index].value);
      break;
    case CauseList::kTextSymbols:
      WriteEntry(json, unit, FindCharReading(w.symbols, cause.unit).value_or(u""));
      break;
    case CauseList::kUnicode:
      WriteEntry(json, unit, UnicodeReading(w, cause.unit));
      break;
    case CauseList::kPrepositions:
    case CauseList::kPostpositions:
      // These lists hold bare words, so the value is empty and the object keeps its usual shape.
      WriteEntry(json, w.entries.Word(cause), u"");
      break;
    case CauseList::kWords: {
      const std::u16string& word = w.entries.Word(cause);
      const auto found = w.words.find(word);
      WriteEntry(json, word, found == w.words.end() ? u"" : std::u16string_view(found->second));
      break;
    }
    case CauseList::kAcronyms: {
      const std::u16string& word = w.entries.Word(cause);
      const auto found = w.acronyms.find(word);
      // The stored flag means the word is spelled letter by letter; a false flag and a word not
      // found both give "read".
      WriteEntry(json, word, found != w.acronyms.end() && found->second ? u"spell" : u"read");
      break;
    }
    case CauseList::kFileExtensions: {
      const TextPair& entry = w.file_extension_list[cause.index];
      WriteEntry(json, entry.key, entry.value);
      break;
    }
    case CauseList::kCurrencies: {
      const CurrencyEntry& entry = w.currency_list[cause.index];
      // The three forms are joined into one value, separated by a comma and a space. The joined
      // string is a temporary that lives until WriteEntry returns, which is long enough because
      // String copies it.
      WriteEntry(json, entry.sign, entry.one + u", " + entry.few + u", " + entry.many);
      break;
    }
    case CauseList::kYearPrepositions: {
      const TextPair& entry = w.year_preposition_list[cause.index];
      WriteEntry(json, entry.key, entry.value);
      break;
    }
    // Rules have returned above; the case is here so that the switch names every list.
    case CauseList::kRule:
      break;
  }
  json.Raw("}");
}

}  // namespace

std::string_view RuleName(Rule rule) {
  switch (rule) {
    case Rule::kEntry:
      return "entry";
    case Rule::kMarkup:
      return "markup";
    case Rule::kInvisibleCharacter:
      return "invisible character";
    case Rule::kControlCharacter:
      return "control character";
    case Rule::kWhitespace:
      return "whitespace";
    case Rule::kNumericSeparator:
      return "numeric separator";
    case Rule::kDictionaryFrame:
      return "dictionary frame";
    case Rule::kDefaultLetterReading:
      return "default letter reading";
    case Rule::kConsonantName:
      return "consonant name";
    case Rule::kConsonantWord:
      return "consonant-only word";
    case Rule::kDecimalPoint:
      return "decimal point";
    case Rule::kCharacterSpelling:
      return "character spelling";
    case Rule::kStressMark:
      return "stress mark";
    case Rule::kAcronymSpelling:
      return "acronym spelling";
    case Rule::kEnglishDictionary:
      return "English dictionary";
    case Rule::kEnglishRules:
      return "English letter-to-sound rules";
    case Rule::kCodeName:
      return "name in code";
    case Rule::kDottedNumber:
      return "dotted number";
    case Rule::kAddressWord:
      return "address word";
  }
  // Reached only by a value outside the enumerators; the fallback keeps the result a valid name.
  return "entry";
}

std::string_view ListName(CauseList list) {
  switch (list) {
    case CauseList::kRule:
      return "rule";
    case CauseList::kDictionary:
      return "dictionary";
    case CauseList::kLatin:
      return "latin";
    case CauseList::kSingleLatin:
      return "single_latin";
    case CauseList::kTextSymbols:
      return "text_symbols";
    case CauseList::kUnicode:
      return "unicode";
    case CauseList::kPrepositions:
      return "prepositions";
    case CauseList::kPostpositions:
      return "postpositions";
    case CauseList::kWords:
      return "words";
    case CauseList::kAcronyms:
      return "acronyms";
    case CauseList::kFileExtensions:
      return "file_extensions";
    case CauseList::kCurrencies:
      return "currencies";
    case CauseList::kYearPrepositions:
      return "year_prepositions";
  }
  return "rule";
}

// The members come in a fixed order: "prepared", "changes", "origins". Without changes or origins
// their arrays are written empty, not left out, so an empty explanation gives
// {"prepared":"","changes":[],"origins":[]}.
std::u16string ExplanationJson(const Explanation& explanation, const WorkingProfile& profile) {
  JsonWriter json;
  json.Raw("{");
  json.Key("prepared");
  json.String(explanation.prepared);
  json.Raw(",");
  json.Key("changes");
  json.Raw("[");
  bool first = true;
  for (const ExplainedChange& change : explanation.changes) {
    // The comma goes before each change but the first, so none trails at the end of the array.
    json.Raw(first ? "{" : ",{");
    first = false;
    json.Key("step");
    json.Ascii(change.step);
    json.Raw(",");
    json.Key("pass");
    json.Number(change.pass);
    json.Raw(",");
    json.Key("from");
    json.Span(change.from);
    json.Raw(",");
    json.Key("to");
    json.Span(change.to);
    json.Raw(",");
    json.Key("source");
    json.Span(change.source);
    json.Raw(",");
    json.Key("was");
    json.String(change.was);
    json.Raw(",");
    json.Key("now");
    json.String(change.now);
    json.Raw(",");
    json.Key("causes");
    json.Raw("[");
    for (std::size_t c = 0; c < change.causes.size(); ++c) {
      if (c > 0) json.Raw(",");
      WriteCause(json, change.causes[c], profile);
    }
    json.Raw("]}");
  }
  json.Raw("],");
  json.Key("origins");
  json.Raw("[");
  for (std::size_t u = 0; u < explanation.origins.size(); ++u) {
    if (u > 0) json.Raw(",");
    json.Span(explanation.origins[u]);
  }
  json.Raw("]}");
  return json.Take();
}

}  // namespace tarnwick_helper
