#include "stages/stages.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

// "." and "," stand for their spoken names; any other setting is the word.
std::u16string_view DecimalPointWord(std::u16string_view setting) {
  if (setting == u".") return kDotReading;
  if (setting == u",") return u"запятая";
  return setting;
}

// A '.' or ',' before a digit, at the start or after a digit or whitespace.
inline bool IsDecimalMarkAt(std::u16string_view text, std::size_t i) {
  const char16_t c = text[i];
  if (c != u'.' && c != u',') return false;
  if (i + 1 >= text.size() || !IsAsciiDigit(text[i + 1])) return false;
  return i == 0 || IsAsciiDigit(text[i - 1]) || IsSpace(text[i - 1]);
}

}  // namespace

template <typename Edits>
std::u16string ReadDecimalPoints(std::u16string_view text, std::u16string_view decimal_point,
                                 std::u16string out, Edits edits) {
  out.clear();
  if (decimal_point.empty()) {
    out.assign(text);
    return out;
  }
  const std::u16string_view word = DecimalPointWord(decimal_point);

  out.reserve(text.size() + word.size() + 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsDecimalMarkAt(text, i)) {
      out.push_back(text[i]);
      continue;
    }
    // The space test reads what has been written so far, so a mark right
    // after whitespace (or after an earlier word) gets no second space.
    const std::size_t written = out.size();
    AppendSpaced(out, word);
    edits.Replace(i, i + 1, written, out.size(), Cause::Of(Rule::kDecimalPoint));
  }
  return out;
}

template std::u16string ReadDecimalPoints(std::u16string_view, std::u16string_view, std::u16string,
                                          NoEdits);
template std::u16string ReadDecimalPoints(std::u16string_view, std::u16string_view, std::u16string,
                                          EditRecorder);

}  // namespace tarnwick_helper
