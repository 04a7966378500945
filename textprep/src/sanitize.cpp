#include "sanitize.h"

#include "tarnwick_helper.h"
#include "text_primitives.h"

namespace tarnwick_helper {

bool IsTransparentFormat(char16_t c) {
  return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
         (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF;
}

std::u16string StripTags(std::u16string_view text) {
  // A tag can only open before the last '>' of the text; past it, a '<' has
  // nothing to close it and must not swallow the rest of the text.
  const std::size_t last_close = text.rfind(u'>');
  std::u16string result;
  result.reserve(text.size());
  bool in_tag = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'<') {
      if (last_close != std::u16string_view::npos && i < last_close) in_tag = true;
      result.push_back(u' ');
    } else if (c == u'>') {
      in_tag = false;
      result.push_back(u' ');
    } else if (!in_tag) {
      result.push_back(c);
    }
  }
  return result;
}

namespace {

bool IsCollapsibleSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

bool BecomesSpace(char16_t c, bool parentheses_as_spaces) {
  return (c >= 0x2800 && c <= 0x28FF) || c == 0x00A0 || c == 0x202F || c == u'\t' || c == u'\n' ||
         c == u'\r' || (parentheses_as_spaces && (c == u'(' || c == u')'));
}

}  // namespace

std::u16string CollapseSpaces(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size());
  bool after_space = false;
  for (char16_t c : text) {
    if (IsCollapsibleSpace(c)) {
      if (!after_space) result.push_back(u' ');
      after_space = true;
    } else {
      result.push_back(c);
      after_space = false;
    }
  }
  return TrimText(std::move(result));
}

std::u16string SanitizeInput(const std::u16string& text, bool parentheses_as_spaces) {
  const std::u16string stripped = StripTags(text);
  std::u16string cleaned;
  cleaned.reserve(stripped.size());
  for (char16_t c : stripped) {
    if (IsTransparentFormat(c)) continue;
    if (BecomesSpace(c, parentheses_as_spaces)) {
      cleaned.push_back(u' ');
    } else if (c >= 0x0020) {
      cleaned.push_back(c);
    }
  }
  return CollapseSpaces(cleaned);
}

}  // namespace tarnwick_helper
