// Numbers with two or more dots: versions (4.2.1) and addresses
// (172.16.254.3). A run of digit groups, each dot between two digits, with
// at least two dots, is read with "точка" between its groups; a single dot
// between digits is left to the decimal-point step, and a dot that ends the
// run (a sentence's full stop) stays. A letter glued to the number
// (v1.2.3, or ви1.2.3 once the letter is read) is set apart from it.
//
// Cost: one pass; each run is read twice, once to count its dots.
#include <string>

#include "stages/stages.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

// The end of the run of digit groups joined by single dots at `begin`, and
// how many dots join them.
std::pair<std::size_t, std::size_t> DottedRun(std::u16string_view text, std::size_t begin) {
  std::size_t end = begin;
  std::size_t dots = 0;
  while (true) {
    while (end < text.size() && IsAsciiDigit(text[end])) ++end;
    if (end + 1 < text.size() && text[end] == u'.' && IsAsciiDigit(text[end + 1])) {
      ++dots;
      ++end;
      continue;
    }
    return {end, dots};
  }
}

}  // namespace

template <typename Edits>
std::u16string ReadDottedNumbers(std::u16string_view text, std::u16string out, Edits edits) {
  out.clear();
  out.reserve(text.size() + text.size() / 2);
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsAsciiDigit(text[i])) {
      out.push_back(text[i++]);
      continue;
    }
    const auto [end, dots] = DottedRun(text, i);
    if (dots >= 2 && i > 0 && IsLetter(text[i - 1])) {
      // v1.2.3: the letter is read on its own, apart from the number.
      const std::size_t written = out.size();
      out.push_back(u' ');
      out.push_back(text[i]);
      edits.Replace(i, i + 1, written, out.size(), Cause::Of(Rule::kDottedNumber));
      ++i;
    }
    for (; i < end; ++i) {
      if (dots < 2 || text[i] != u'.') {
        out.push_back(text[i]);
        continue;
      }
      const std::size_t written = out.size();
      AppendSpaced(out, kDotReading);
      edits.Replace(i, i + 1, written, out.size(), Cause::Of(Rule::kDottedNumber));
    }
  }
  return out;
}

template std::u16string ReadDottedNumbers(std::u16string_view, std::u16string, NoEdits);
template std::u16string ReadDottedNumbers(std::u16string_view, std::u16string, EditRecorder);

}  // namespace tarnwick_helper
