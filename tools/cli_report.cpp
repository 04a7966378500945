/*
 * Renders one TextReport in two forms. Both writers go through the optional stages in the same
 * order and leave out a stage without a value, while a stage that ran with an empty result still
 * appears. WritePlain sends its UTF-16 text through Visible, so control units show up as escapes;
 * WriteJson converts to UTF-8 and leaves escaping to the JSON library.
 */
#include "cli_report.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "cli_explain.h"
#include "tarnwick_helper.h"
#include "utf8.h"

namespace tarnwick_tools {

namespace {

// The text as UTF-8, with units a terminal would not show written as \uXXXX.
std::string Visible(const std::u16string& text) {
  std::string out;
  std::u16string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                      text[i + 1] <= 0xDFFF;
    if (pair) {
      plain.append(text, i, 2);
      ++i;
    } else if (c < 0x20 || c == 0x7F || c == TARNWICK_HELPER_JOIN_MARK ||
               (c >= 0xD800 && c <= 0xDFFF)) {
      out += Utf16ToUtf8(plain);
      plain.clear();
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
      out += escape;
    } else {
      plain.push_back(c);
    }
  }
  return out + Utf16ToUtf8(plain);
}

}  // namespace

void WritePlain(const TextReport& report, std::ostream& out) {
  out << "input:     " << Visible(report.input) << "\n";
  if (report.trace) {
    for (const TraceStep& step : *report.trace) {
      out << "  " << step.step << ": " << Visible(step.text) << "\n";
    }
  }
  if (report.explanation) {
    out << "changes:\n";
    for (const std::u16string& line : ExplanationLines(ReadExplanation(*report.explanation))) {
      out << "  " << Visible(line) << "\n";
    }
  }
  if (report.prepared) out << "prepared:  " << Visible(*report.prepared) << "\n";
  if (report.finished) out << "finished:  " << Visible(*report.finished) << "\n";
  if (report.chunks) {
    out << "chunks:    " << report.chunks->size() << "\n";
    for (const Chunk& chunk : *report.chunks) {
      out << "  " << chunk.pause << "\t\"" << Visible(chunk.text) << "\"\n";
    }
  }
}

void WriteJson(const TextReport& report, const std::string& locale, std::ostream& out) {
  // The ordered type keeps keys as inserted; plain json would sort them.
  nlohmann::ordered_json object;
  object["input"] = Utf16ToUtf8(report.input);
  object["locale"] = locale;
  if (report.trace) {
    object["trace"] = nlohmann::ordered_json::array();
    for (const TraceStep& step : *report.trace) {
      object["trace"].push_back({{"step", step.step}, {"text", Utf16ToUtf8(step.text)}});
    }
  }
  if (report.explanation) object["explanation"] = ReadExplanation(*report.explanation);
  if (report.prepared) object["prepared"] = Utf16ToUtf8(*report.prepared);
  if (report.finished) object["finished"] = Utf16ToUtf8(*report.finished);
  if (report.chunks) {
    object["chunks"] = nlohmann::ordered_json::array();
    for (const Chunk& chunk : *report.chunks) {
      object["chunks"].push_back(
          {{"text", Utf16ToUtf8(chunk.text)}, {"end", chunk.end}, {"pause", chunk.pause}});
    }
  }
  // Without an indent, dump writes no line breaks, and those inside strings are escaped, so each
  // report stays on one line.
  out << object.dump() << "\n";
}

}  // namespace tarnwick_tools
