#include <string_view>
#include <unordered_set>
#include <vector>

#include "stages.h"
#include "text_primitives.h"

namespace tarnwick_helper {

namespace {

enum class RunClass { kWord, kNumber, kOther };

// The stress mark belongs to its word, so a stressed word stays one run.
RunClass ClassOf(char16_t c) {
  if (IsLetter(c) || c == kCombiningAcute) return RunClass::kWord;
  if (IsAsciiDigit(c)) return RunClass::kNumber;
  return RunClass::kOther;
}

// A maximal run of one class, kept as a range of the text rather than a copy.
struct TextRun {
  std::size_t begin;
  std::size_t end;
  RunClass cls;
};

std::vector<TextRun> CutIntoRuns(std::u16string_view text) {
  std::vector<TextRun> runs;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const RunClass cls = ClassOf(text[begin]);
    std::size_t end = begin + 1;
    while (end < text.size() && ClassOf(text[end]) == cls) ++end;
    runs.push_back(TextRun{begin, end, cls});
    begin = end;
  }
  return runs;
}

bool IsAllSpace(std::u16string_view run) {
  for (const char16_t c : run) {
    if (!IsSpace(c)) return false;
  }
  return true;
}

using WordSet = std::unordered_set<std::u16string_view>;

// Every letter run is a neighbour of at most two gaps, so folding on demand
// keeps the whole pass linear.
bool FoldedIn(std::u16string_view text, const TextRun& run, const WordSet& words,
              std::u16string& scratch) {
  if (words.empty()) return false;
  scratch.assign(text.substr(run.begin, run.end - run.begin));
  for (char16_t& c : scratch) c = LowerChar(c);
  return words.count(scratch) != 0;
}

}  // namespace

std::u16string JoinAdpositions(std::u16string_view text, const WorkingProfile& w,
                               std::u16string out) {
  out.clear();
  if (text.empty() || (w.prepositions.empty() && w.postpositions.empty())) {
    {
      out.assign(text);
      return out;
    }
  }
  const WordSet& prepositions = w.preposition_words;
  const WordSet& postpositions = w.postposition_words;
  const bool prepositions_to_numbers = w.join_prepositions_to_numbers;
  const bool postpositions_to_numbers = w.join_postpositions_to_numbers;

  const std::vector<TextRun> runs = CutIntoRuns(text);
  std::u16string scratch;

  // Decides a gap from its neighbours' classes and folds only; a replaced gap
  // changes neither, so each gap is decided on its own.
  const auto joins = [&](std::size_t i) {
    const TextRun& r = runs[i];
    if (r.cls != RunClass::kOther) return false;
    if (!IsAllSpace(text.substr(r.begin, r.end - r.begin))) return false;
    const TextRun& p = runs[i - 1];
    const TextRun& n = runs[i + 1];
    const bool is_preposition =
        p.cls == RunClass::kWord &&
        (n.cls == RunClass::kWord || (prepositions_to_numbers && n.cls == RunClass::kNumber)) &&
        FoldedIn(text, p, prepositions, scratch);
    if (is_preposition) return true;
    return n.cls == RunClass::kWord &&
           (p.cls == RunClass::kWord || (postpositions_to_numbers && p.cls == RunClass::kNumber)) &&
           FoldedIn(text, n, postpositions, scratch);
  };

  out.reserve(text.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const TextRun& r = runs[i];
    const bool interior = i >= 1 && i + 1 < runs.size();
    if (interior && joins(i)) {
      out.push_back(kJoinMark);
    } else {
      out.append(text.substr(r.begin, r.end - r.begin));
    }
  }
  return out;
}

}  // namespace tarnwick_helper
