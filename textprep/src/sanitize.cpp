#include "sanitize.h"

#include <utility>

#include "tarnwick_helper.h"
#include "text_primitives.h"

namespace tarnwick_helper {

namespace {

bool IsCollapsibleSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

bool BecomesSpace(char16_t c, bool parentheses_as_spaces) {
  return (c >= 0x2800 && c <= 0x28FF) || c == 0x00A0 || c == 0x202F || c == u'\t' || c == u'\n' ||
         c == u'\r' || (parentheses_as_spaces && (c == u'(' || c == u')'));
}

}  // namespace

bool IsTransparentFormat(char16_t c) {
  return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
         (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF;
}

std::u16string StripTags(std::u16string_view text, std::u16string out) {
  // A tag can only open before the last '>' of the text; past it, a '<' has
  // nothing to close it and must not swallow the rest of the text.
  const std::size_t last_close = text.rfind(u'>');
  out.clear();
  out.reserve(text.size());
  bool in_tag = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'<') {
      if (last_close != std::u16string_view::npos && i < last_close) in_tag = true;
      out.push_back(u' ');
    } else if (c == u'>') {
      in_tag = false;
      out.push_back(u' ');
    } else if (!in_tag) {
      out.push_back(c);
    }
  }
  return out;
}

std::u16string CollapseSpaces(std::u16string text) {
  // Every unit yields at most one, so the text is rewritten in place.
  std::size_t kept = 0;
  bool after_space = false;
  for (const char16_t c : text) {
    if (IsCollapsibleSpace(c)) {
      if (!after_space) text[kept++] = u' ';
      after_space = true;
    } else {
      text[kept++] = c;
      after_space = false;
    }
  }
  text.resize(kept);
  return TrimText(std::move(text));
}

std::u16string Sanitize(std::u16string_view text, bool parentheses_as_spaces, std::u16string out) {
  out = StripTags(text, std::move(out));
  // Units are dropped or replaced one for one, in place.
  std::size_t kept = 0;
  for (const char16_t c : out) {
    if (IsTransparentFormat(c)) continue;
    if (BecomesSpace(c, parentheses_as_spaces)) {
      out[kept++] = u' ';
    } else if (c >= 0x0020) {
      out[kept++] = c;
    }
  }
  out.resize(kept);
  return CollapseSpaces(std::move(out));
}

std::u16string SanitizeInput(const std::u16string& text, bool parentheses_as_spaces) {
  return Sanitize(text, parentheses_as_spaces);
}

}  // namespace tarnwick_helper
