// The explanation of a preparation as the tool shows it: the library's JSON
// document read, and one line for each change, naming the entry or rule
// behind it.
#ifndef TARNWICK_TOOLS_CLI_EXPLAIN_H_
#define TARNWICK_TOOLS_CLI_EXPLAIN_H_

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tarnwick_tools {

// The document tarnwick_helper_prepare_explained returns. A lone surrogate,
// which the document carries escaped and a JSON reader of UTF-8 refuses,
// becomes U+FFFD.
nlohmann::ordered_json ReadExplanation(const std::u16string& document);

// One line a change: its step, its causes, and the span of the input text
// it stands for, such as
//   ApplyDictionary: dictionary[12] "ооо" → "о о о" at 5–8
// A rule, or several causes together, also show the text before and after.
std::vector<std::u16string> ExplanationLines(const nlohmann::ordered_json& explanation);

}  // namespace tarnwick_tools

#endif  // TARNWICK_TOOLS_CLI_EXPLAIN_H_
