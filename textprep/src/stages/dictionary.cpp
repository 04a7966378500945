#include <string>
#include <utility>

#include "stages/stages.h"

namespace tarnwick_helper {

template <typename Edits>
std::u16string ApplyDictionary(std::u16string_view text, const ReplacementSet& dictionary,
                               std::u16string out, Edits edits) {
  out.assign(text);
  if (text.empty()) return out;
  // Guard spaces let keys that begin or end with a space match at the ends.
  out.insert(out.begin(), u' ');
  out.push_back(u' ');
  // The guards, the entries and the trimming are three passes; an explained
  // call records each and composes them, so that an entry that took a guard
  // space is named for the text it changed.
  StepEdits guarded;
  StepEdits replaced;
  StepEdits trimmed;
  const Cause frame = Cause::Of(Rule::kDictionaryFrame);
  if constexpr (Edits::kRecords) {
    guarded.Replace(0, 0, 0, 1, frame);
    guarded.Replace(text.size(), text.size(), text.size() + 1, text.size() + 2, frame);
    out = dictionary.Apply(std::move(out), edits.For(replaced), CauseList::kDictionary);
  } else {
    out = dictionary.Apply(std::move(out));
  }

  // At most one plain space goes from each end: what is left of the guards.
  const std::size_t length = out.size();
  const bool front = !out.empty() && out.front() == u' ';
  if (front) out.erase(0, 1);
  const bool back = !out.empty() && out.back() == u' ';
  if (back) out.pop_back();
  if constexpr (Edits::kRecords) {
    if (front) trimmed.Replace(0, 1, 0, 0, frame);
    if (back) trimmed.Replace(length - 1, length, out.size(), out.size(), frame);
    *edits.Log() = Compose(Compose(guarded, replaced), trimmed);
  }
  return out;
}

template std::u16string ApplyDictionary(std::u16string_view, const ReplacementSet&, std::u16string,
                                        NoEdits);
template std::u16string ApplyDictionary(std::u16string_view, const ReplacementSet&, std::u16string,
                                        EditRecorder);

}  // namespace tarnwick_helper
