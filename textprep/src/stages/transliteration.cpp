/*
 * Rewrites Latin text by handing a copy of it to the replacement set, under the Latin cause list.
 */
#include <string>

#include "stages/stages.h"

namespace tarnwick_helper {

template <typename Edits>
std::u16string TransliterateLatin(std::u16string_view text, const ReplacementSet& latin,
                                  std::u16string out, Edits edits) {
  // The view is copied into the reused room first, because Apply is handed a string to take over.
  out.assign(text);
  return latin.Apply(std::move(out), edits, CauseList::kLatin);
}

template std::u16string TransliterateLatin(std::u16string_view, const ReplacementSet&,
                                           std::u16string, NoEdits);
template std::u16string TransliterateLatin(std::u16string_view, const ReplacementSet&,
                                           std::u16string, EditRecorder);

}  // namespace tarnwick_helper
