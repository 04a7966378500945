// What the tool prints for one text: labelled lines for a person, or one
// JSON object a line for a script.
#ifndef TARNWICK_TOOLS_CLI_REPORT_H_
#define TARNWICK_TOOLS_CLI_REPORT_H_

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tarnwick_tools {

struct Chunk {
  std::u16string text;
  int end = 0;  // offset in UTF-16 units just after the chunk
  int pause = 0;
};

struct TraceStep {
  std::string step;
  std::u16string text;
};

// The steps that ran on one text; a step that did not run stays empty.
struct TextReport {
  std::u16string input;
  std::optional<std::vector<TraceStep>> trace;  // the steps that changed the text
  std::optional<std::u16string> explanation;    // the library's document
  std::optional<std::u16string> prepared;
  std::optional<std::u16string> finished;
  std::optional<std::vector<Chunk>> chunks;
};

void WritePlain(const TextReport& report, std::ostream& out);

// One line; offsets and the text of chunks as the library gives them.
void WriteJson(const TextReport& report, const std::string& locale, std::ostream& out);

}  // namespace tarnwick_tools

#endif  // TARNWICK_TOOLS_CLI_REPORT_H_
