// The normalising of separators between numbers, and the public test of
// whether a unit belongs to a notation that must stay whole.
#include "stages/sanitize.h"
#include "stages/stages.h"
#include "tarnwick_helper.h"
#include "text/notation.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

bool IsCoreNumericSeparator(const std::u16string& text, std::uint64_t position) {
  return IsCoreNumericSeparator(text, position, false);
}

bool IsCoreNumericSeparator(const std::u16string& text, std::uint64_t position,
                            bool accept_decimal_marks) {
  if (position >= text.size()) return false;
  return IsCoreSeparatorAt(text, static_cast<std::size_t>(position), accept_decimal_marks);
}

std::u16string NormalizeNumericSeparators(const std::u16string& text) {
  return NormalizeSanitizedSeparators(Sanitize(text, false));
}

template <typename Edits>
std::u16string NormalizeSanitizedSeparators(std::u16string_view text, std::u16string out,
                                            Edits edits) {
  out.clear();
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // A span begins exactly after its left digit. A failed search crosses
    // only whitespace and separators, where no later search starts, so the
    // walk stays linear.
    if (i > 0 && IsAsciiDigit(text[i - 1])) {
      if (const std::optional<SeparatorSpan> span = FindNumericSeparatorSpan(text, i)) {
        const bool lone_colon =
            span->run_end == span->run_start + 1 && text[span->run_start] == u':';
        out.push_back(lone_colon ? u':' : u'-');
        edits.Replace(i, span->end, out.size() - 1, out.size(), Cause::Of(Rule::kNumericSeparator));
        i = span->end;
        continue;
      }
    }
    out.push_back(text[i++]);
  }
  return out;
}

template std::u16string NormalizeSanitizedSeparators(std::u16string_view, std::u16string, NoEdits);
template std::u16string NormalizeSanitizedSeparators(std::u16string_view, std::u16string,
                                                     EditRecorder);

}  // namespace tarnwick_helper
