#include "stages/sanitize.h"
#include "stages/stages.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

// Russian letters and the accent itself make up a stressed word.
inline bool InStressWord(char16_t c) { return IsCyrillicLetter(c) || c == kCombiningAcute; }

}  // namespace

template <typename Edits>
std::u16string ConvertStressMarks(std::u16string_view text, std::u16string out, Edits edits) {
  out.clear();
  out.reserve(text.size());
  // Whether the current word already has its "+"; any character outside a
  // word ends the word.
  bool stressed = false;
  StepEdits marked;
  StepEdits collapsed;
  std::size_t next = 0;  // the index after c's, for the edits alone
  for (const char16_t c : text) {
    const std::size_t i = next++;
    if (!InStressWord(c)) {
      stressed = false;
      out.push_back(c);
    } else if (c != kCombiningAcute) {
      out.push_back(c);
    } else if (!stressed) {
      out.push_back(kStressMark);
      stressed = true;
    } else {
      // A further accent splits the word rather than vanishing.
      out.push_back(u' ');
    }
    if constexpr (Edits::kRecords) {
      if (c == kCombiningAcute) marked.Replace(i, i + 1, i, i + 1, Cause::Of(Rule::kStressMark));
    }
  }
  if constexpr (Edits::kRecords) {
    out = CollapseSpaces(std::move(out), edits.For(collapsed));
    *edits.Log() = Compose(marked, collapsed);
    return out;
  } else {
    return CollapseSpaces(std::move(out));
  }
}

template std::u16string ConvertStressMarks(std::u16string_view, std::u16string, NoEdits);
template std::u16string ConvertStressMarks(std::u16string_view, std::u16string, EditRecorder);

}  // namespace tarnwick_helper
