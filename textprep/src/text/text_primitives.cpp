#include "text/text_primitives.h"

#include <cwctype>

namespace tarnwick_helper {

bool IsSpace(char16_t c) { return std::iswspace(static_cast<std::wint_t>(c)) != 0; }

bool IsPunct(char16_t c) { return std::iswpunct(static_cast<std::wint_t>(c)) != 0; }

// The public header's class, defined with the other classes: both the
// notations and sanitizing ask it.
bool IsTransparentFormat(char16_t c) {
  return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
         (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF;
}

char16_t LowerChar(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= 0x0410 && c <= 0x042F)) return c + 32;
  if (c == 0x0401) return 0x0451;
  // Other ASCII and the small Russian letters are lower case in every locale,
  // and a surrogate is half of a character, which no locale folds, so
  // towlower would hand them back unchanged; skipping it matters on the hot
  // paths that fold every unit of a text.
  if (c < 0x80 || (c >= 0x0430 && c <= 0x044F) || c == 0x0451 || IsSurrogate(c)) {
    return c;
  }
  return static_cast<char16_t>(std::towlower(static_cast<std::wint_t>(c)));
}

std::u16string LowerText(std::u16string text) {
  for (char16_t& c : text) c = LowerChar(c);
  return text;
}

std::u16string TrimText(std::u16string text) {
  std::size_t end = text.size();
  while (end > 0 && IsSpace(text[end - 1])) --end;
  std::size_t begin = 0;
  while (begin < end && IsSpace(text[begin])) ++begin;
  text.erase(end);
  text.erase(0, begin);
  return text;
}

void AppendSpaced(std::u16string& result, std::u16string_view reading) {
  if (!result.empty() && !IsSpace(result.back())) result.push_back(u' ');
  result.append(reading);
  result.push_back(u' ');
}

}  // namespace tarnwick_helper
