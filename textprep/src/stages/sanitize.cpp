#include "stages/sanitize.h"

#include <utility>

#include "tarnwick_helper.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

// Inline: the explained instances call these too, and plain preparation
// must keep them inlined.
inline bool IsCollapsibleSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

inline bool BecomesSpace(char16_t c, bool parentheses_as_spaces) {
  return (c >= 0x2800 && c <= 0x28FF) || c == 0x00A0 || c == 0x202F || c == u'\t' || c == u'\n' ||
         c == u'\r' || (parentheses_as_spaces && (c == u'(' || c == u')'));
}

}  // namespace

template <typename Edits>
std::u16string StripTags(std::u16string_view text, std::u16string out, Edits edits) {
  // A tag can only open before the last '>' of the text; past it, a '<' has
  // nothing to close it and must not swallow the rest of the text.
  const std::size_t last_close = text.rfind(u'>');
  out.clear();
  out.reserve(text.size());
  bool in_tag = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const std::size_t written = out.size();
    if (c == u'<') {
      if (last_close != std::u16string_view::npos && i < last_close) in_tag = true;
      out.push_back(u' ');
    } else if (c == u'>') {
      in_tag = false;
      out.push_back(u' ');
    } else if (!in_tag) {
      out.push_back(c);
      continue;
    }
    edits.Replace(i, i + 1, written, out.size(), Cause::Of(Rule::kMarkup));
  }
  return out;
}

namespace {

// The whitespace TrimText takes from the ends, as changes.
void RecordTrim(std::u16string_view text, StepEdits& edits) {
  std::size_t end = text.size();
  while (end > 0 && IsSpace(text[end - 1])) --end;
  std::size_t begin = 0;
  while (begin < end && IsSpace(text[begin])) ++begin;
  const Cause cause = Cause::Of(Rule::kWhitespace);
  if (begin > 0) edits.Replace(0, begin, 0, 0, cause);
  if (end < text.size()) edits.Replace(end, text.size(), end - begin, end - begin, cause);
}

}  // namespace

template <typename Edits>
std::u16string CollapseSpaces(std::u16string text, Edits edits) {
  StepEdits collapsed;
  const Cause cause = Cause::Of(Rule::kWhitespace);
  // Every unit yields at most one, so the text is rewritten in place.
  std::size_t kept = 0;
  bool after_space = false;
  std::size_t next = 0;  // the index after c's, for the edits alone
  for (const char16_t c : text) {
    const std::size_t i = next++;
    if (IsCollapsibleSpace(c)) {
      if (!after_space) {
        text[kept++] = u' ';
        if constexpr (Edits::kRecords) {
          if (c != u' ') collapsed.Replace(i, i + 1, kept - 1, kept, cause);
        }
      } else if constexpr (Edits::kRecords) {
        collapsed.Replace(i, i + 1, kept, kept, cause);
      }
      after_space = true;
    } else {
      text[kept++] = c;
      after_space = false;
    }
  }
  text.resize(kept);
  if constexpr (Edits::kRecords) {
    StepEdits trimmed;
    RecordTrim(text, trimmed);
    *edits.Log() = Compose(collapsed, trimmed);
  }
  return TrimText(std::move(text));
}

template <typename Edits>
std::u16string Sanitize(std::u16string_view text, bool parentheses_as_spaces, std::u16string out,
                        Edits edits) {
  StepEdits stripped;
  StepEdits filtered;
  StepEdits collapsed;
  if constexpr (Edits::kRecords) {
    out = StripTags(text, std::move(out), edits.For(stripped));
  } else {
    out = StripTags(text, std::move(out));
  }
  // Units are dropped or replaced one for one, in place.
  std::size_t kept = 0;
  std::size_t next = 0;  // the index after c's, for the edits alone
  for (const char16_t c : out) {
    const std::size_t i = next++;
    if (IsTransparentFormat(c)) {
      if constexpr (Edits::kRecords) {
        filtered.Replace(i, i + 1, kept, kept, Cause::Of(Rule::kInvisibleCharacter));
      }
    } else if (BecomesSpace(c, parentheses_as_spaces)) {
      out[kept++] = u' ';
      if constexpr (Edits::kRecords) {
        filtered.Replace(i, i + 1, kept - 1, kept, Cause::Of(Rule::kWhitespace));
      }
    } else if (c >= 0x0020) {
      out[kept++] = c;
    } else if constexpr (Edits::kRecords) {
      filtered.Replace(i, i + 1, kept, kept, Cause::Of(Rule::kControlCharacter));
    }
  }
  out.resize(kept);
  if constexpr (Edits::kRecords) {
    out = CollapseSpaces(std::move(out), edits.For(collapsed));
    *edits.Log() = Compose(Compose(stripped, filtered), collapsed);
    return out;
  } else {
    return CollapseSpaces(std::move(out));
  }
}

template std::u16string StripTags(std::u16string_view, std::u16string, NoEdits);
template std::u16string StripTags(std::u16string_view, std::u16string, EditRecorder);
template std::u16string CollapseSpaces(std::u16string, NoEdits);
template std::u16string CollapseSpaces(std::u16string, EditRecorder);
template std::u16string Sanitize(std::u16string_view, bool, std::u16string, NoEdits);
template std::u16string Sanitize(std::u16string_view, bool, std::u16string, EditRecorder);

std::u16string SanitizeInput(const std::u16string& text, bool parentheses_as_spaces) {
  return Sanitize(text, parentheses_as_spaces);
}

}  // namespace tarnwick_helper
