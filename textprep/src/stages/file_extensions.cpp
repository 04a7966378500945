// File names. A dot between a letter or digit and a listed extension that
// ends the word (script.py, notes.txt, archive.tar.gz) is read "точка" and
// the extension by its entry; the name before it is left to the later steps,
// which read it as a word.
//
// Cost: one pass; each such dot costs a fold of the word after it, as long
// as the longest extension at most, and one look-up.
#include <string>

#include "stages/stages.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

bool IsExtensionUnit(char16_t c) { return IsLatinLetter(c) || IsAsciiDigit(c); }

// The end of the extension after the dot at `dot`, or `dot` when none can
// be one there.
std::size_t ExtensionEnd(std::u16string_view text, std::size_t dot) {
  if (dot == 0 || !IsWordUnit(text[dot - 1])) return dot;
  std::size_t end = dot + 1;
  while (end < text.size() && IsExtensionUnit(text[end])) ++end;
  if (end == dot + 1 || (end < text.size() && IsWordUnit(text[end]))) return dot;
  return end;
}

}  // namespace

template <typename Edits>
std::u16string ReadFileExtensions(std::u16string_view text, const WorkingProfile& w,
                                  std::u16string out, Edits edits) {
  out.clear();
  out.reserve(text.size() + text.size() / 4);
  std::u16string folded;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t end = text[i] == u'.' ? ExtensionEnd(text, i) : i;
    if (end == i || end - i - 1 > w.longest_extension) {
      out.push_back(text[i++]);
      continue;
    }
    folded.clear();
    for (std::size_t k = i + 1; k < end; ++k) folded.push_back(LowerChar(text[k]));
    const auto found = w.file_extensions.find(folded);
    if (found == w.file_extensions.end()) {
      out.push_back(text[i++]);
      continue;
    }
    const std::size_t written = out.size();
    AppendSpaced(out, kDotReading);
    out.append(found->second.reading);
    edits.Replace(i, end, written, out.size(),
                  Cause::Entry(CauseList::kFileExtensions, found->second.index));
    i = end;
  }
  return out;
}

template std::u16string ReadFileExtensions(std::u16string_view, const WorkingProfile&,
                                           std::u16string, NoEdits);
template std::u16string ReadFileExtensions(std::u16string_view, const WorkingProfile&,
                                           std::u16string, EditRecorder);

}  // namespace tarnwick_helper
