/*
 * Turns the library's JSON explanation into readable lines in two steps. ReadExplanation replaces
 * lone surrogate escapes in the UTF-16 document, so that its UTF-8 form can be parsed;
 * ExplanationLines then walks the parsed changes and writes one line for each. The parse and the
 * lookups with at() throw on a malformed document or a missing key, and nothing here catches that.
 */
#include "cli_explain.h"

#include <cstddef>
#include <optional>

#include "utf8.h"

namespace tarnwick_tools {

namespace {

bool IsHex(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The unit of a \uXXXX escape at `at` (the backslash), if there is one.
std::optional<char16_t> EscapedUnit(const std::u16string& text, std::size_t at) {
  // The length test comes first and also answers for a position past the end, as when a high half
  // is the last thing in the document.
  if (at + 6 > text.size() || text[at] != u'\\' || text[at + 1] != u'u') return std::nullopt;
  unsigned value = 0;
  for (std::size_t k = at + 2; k < at + 6; ++k) {
    if (!IsHex(text[k])) return std::nullopt;
    const char16_t c = text[k];
    // Setting bit 0x20 folds A-F to a-f: 'D' (0x44) becomes 0x64, and less 0x61 plus 10 that is
    // 13.
    value = value * 16 + (c <= u'9' ? c - u'0' : (c | 0x20) - u'a' + 10);
  }
  return static_cast<char16_t>(value);
}

bool IsHigh(std::optional<char16_t> c) { return c && *c >= 0xD800 && *c <= 0xDBFF; }
bool IsLow(std::optional<char16_t> c) { return c && *c >= 0xDC00 && *c <= 0xDFFF; }

std::u16string Utf16(const nlohmann::ordered_json& text) {
  std::size_t bad = 0;
  return DecodeUtf8(text.get<std::string>(), bad).value_or(u"");
}

std::u16string Number(const nlohmann::ordered_json& n) {
  const std::string digits = std::to_string(n.get<std::size_t>());
  return std::u16string(digits.begin(), digits.end());
}

std::u16string Quoted(const std::u16string& text) { return u"\"" + text + u"\""; }

std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

nlohmann::ordered_json ReadExplanation(const std::u16string& document) {
  std::u16string text;
  text.reserve(document.size());
  for (std::size_t i = 0; i < document.size();) {
    if (document[i] != u'\\' || i + 1 >= document.size()) {
      text.push_back(document[i++]);
      continue;
    }
    const std::optional<char16_t> unit = EscapedUnit(document, i);
    if (IsHigh(unit) && IsLow(EscapedUnit(document, i + 6))) {
      text.append(document, i, 12);
      i += 12;
    } else if (IsHigh(unit) || IsLow(unit)) {
      text += u"\\ufffd";
      i += 6;
    } else {
      text.append(document, i, 2);  // any other escape, kept whole
      i += 2;
    }
  }
  return nlohmann::ordered_json::parse(Utf16ToUtf8(text));
}

std::vector<std::u16string> ExplanationLines(const nlohmann::ordered_json& explanation) {
  std::vector<std::u16string> lines;
  for (const auto& change : explanation.at("changes")) {
    const auto& causes = change.at("causes");
    std::u16string line = Ascii(change.at("step").get<std::string>()) + u": ";
    // A single list entry already shows what changed, so the texts before and after are left out;
    // a rule, several causes or none bring them in.
    bool entry_alone = causes.size() == 1;
    for (std::size_t c = 0; c < causes.size(); ++c) {
      const auto& cause = causes[c];
      if (c > 0) line += u", then ";
      if (cause.contains("rule")) {
        line += Ascii(cause.at("rule").get<std::string>());
        entry_alone = false;
        continue;
      }
      const std::string list = cause.at("list").get<std::string>();
      line +=
          Ascii(list) + u"[" + Number(cause.at("index")) + u"] " + Quoted(Utf16(cause.at("key")));
      // A preposition or postposition is a word; it has no value.
      if (list != "prepositions" && list != "postpositions") {
        line += u" \u2192 " + Quoted(Utf16(cause.at("value")));
      }
    }
    if (!entry_alone) {
      line +=
          u": " + Quoted(Utf16(change.at("was"))) + u" \u2192 " + Quoted(Utf16(change.at("now")));
    }
    line += u" at " + Number(change.at("source")[0]) + u"\u2013" + Number(change.at("source")[1]);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace tarnwick_tools
