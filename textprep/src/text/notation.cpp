/*
 * Decides which punctuation belongs to a web address, a dotted number or a separator between two
 * numbers. The free functions answer for one position by rescanning the text around it, while
 * NotationScan marks the whole text once in its constructor and then answers from its flags. Both
 * go through DecideCoreSeparator and the same character tests, so a rule changed in one form must
 * stay equal in the other.
 */
#include "text/notation.h"

#include "tarnwick_helper.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

// Only these may form a separator run that has whitespace beside it.
bool IsSpacedSeparatorChar(char16_t c) {
  return c == u':' || c == u'-' || c == 0x2212 || (c >= 0x2010 && c <= 0x2015);
}

bool IsUrlPunctuationChar(char16_t c) {
  switch (c) {
    case u'#':
    case u'%':
    case u'&':
    case u'-':
    case u'.':
    case u'/':
    case u':':
    case u'=':
    case u'?':
    case u'@':
    case u'_':
    case u'~':
      return true;
    default:
      return false;
  }
}

// Quotes and brackets end a token as whitespace does, so an address in parentheses is examined
// without them.
bool IsTokenBoundary(char16_t c) {
  return IsQuoteOrBracket(c) || c == u'<' || c == u'>' || IsSpace(c);
}

bool IsSchemeChar(char16_t c) {
  return IsLetter(c) || IsAsciiDigit(c) || c == u'+' || c == u'-' || c == u'.';
}

// A '.' directly between two digits: a candidate point of a dotted number.
bool IsDigitPoint(std::u16string_view text, std::size_t pos) {
  return text[pos] == u'.' && BetweenDigits(text, pos);
}

// ':' or '-' directly between two digits (only the ASCII forms count here).
bool IsDigitPairSeparator(std::u16string_view text, std::size_t pos) {
  return (text[pos] == u':' || text[pos] == u'-') && BetweenDigits(text, pos);
}

bool IsDecimalMarkBetweenDigits(std::u16string_view text, std::size_t pos) {
  return (text[pos] == u',' || text[pos] == u'.') && BetweenDigits(text, pos);
}

std::size_t SkipSpacesForward(std::u16string_view text, std::size_t pos) {
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  return pos;
}

std::size_t SkipSpacesBackward(std::u16string_view text, std::size_t pos) {
  while (pos > 0 && IsSpace(text[pos - 1])) --pos;
  return pos;
}

std::size_t SkipSeparatorsForward(std::u16string_view text, std::size_t pos) {
  while (pos < text.size() && IsNumericSeparatorChar(text[pos])) ++pos;
  return pos;
}

// URL punctuation that neither opens nor closes the token [s, e).
bool IsInnerUrlPunctuation(std::u16string_view text, std::size_t pos, std::size_t s,
                           std::size_t e) {
  return IsUrlPunctuationChar(text[pos]) && s < pos && pos + 1 < e;
}

// The per-position answers, each rescanning the token around its position.
class PositionFacts {
 public:
  explicit PositionFacts(std::u16string_view text) : text_(text) {}
  bool IsUrlPunctuation(std::size_t pos) const { return IsUrlPunctuationAt(text_, pos); }
  bool IsDottedNumberPoint(std::size_t pos) const {
    // Qualified because the member of the same name hides the free function here.
    return tarnwick_helper::IsDottedNumberPoint(text_, pos);
  }

 private:
  std::u16string_view text_;
};

// What a core separator is, whichever form supplies the facts about tokens.
template <typename Facts>
bool DecideCoreSeparator(std::u16string_view text, std::size_t pos, bool accept_decimal_marks,
                         const Facts& facts) {
  if (pos >= text.size()) return false;
  if (facts.IsUrlPunctuation(pos)) return true;
  // With decimal marks accepted "1.5" has a separator; without them a dot counts only in a number
  // such as "1.2.3", by the next test.
  if (accept_decimal_marks && IsDecimalMarkBetweenDigits(text, pos)) return true;
  if (text[pos] == u'.') return facts.IsDottedNumberPoint(pos);
  return IsDigitPairSeparator(text, pos);
}

}  // namespace

bool IsNumericSeparatorChar(char16_t c) {
  // Refused before the switch, since the IsPunct fallback below could otherwise let the comma and
  // the dot in.
  if (c == u',' || c == u'.' || IsSpace(c) || IsTransparentFormat(c) || IsLetter(c) ||
      IsAsciiDigit(c)) {
    return false;
  }
  switch (c) {
    case 0x2026:
    case 0x2044:
    case 0x2212:
    case 0x2215:
    case 0x2236:
    case u'#':
    case u'+':
    case u'-':
    case u'/':
    case u':':
    case u'\\':
    case u'_':
    case u'~':
      return true;
    default:
      return (c >= 0x2010 && c <= 0x2015) || IsPunct(c);
  }
}

// Skips whitespace from `pos` to a separator run, widens the run both ways, then takes in the
// whitespace around it. For "5 - 7" asked at 1 the result is {1, 2, 3, 4}: whitespace from 1, the
// run from 2 to 3, the next number at 4.
std::optional<SeparatorSpan> FindNumericSeparatorSpan(std::u16string_view text, std::size_t pos) {
  const std::size_t p = SkipSpacesForward(text, pos);
  if (p >= text.size() || !IsNumericSeparatorChar(text[p])) return std::nullopt;
  std::size_t run_start = p;
  while (run_start > 0 && IsNumericSeparatorChar(text[run_start - 1])) --run_start;
  const std::size_t run_end = SkipSeparatorsForward(text, p);

  const std::size_t left = SkipSpacesBackward(text, run_start);
  const std::size_t right = SkipSpacesForward(text, run_end);
  // A run needs text on both sides; this also keeps the two digit look-ups in range.
  if (left == 0 || right >= text.size()) return std::nullopt;
  if (!IsAsciiDigit(text[left - 1]) || !IsAsciiDigit(text[right])) return std::nullopt;
  // Whitespace on either side narrows the choice to colons, hyphens and dashes: "5/7" is a span,
  // "5 / 7" is not.
  if (left != run_start || right != run_end) {
    for (std::size_t i = run_start; i < run_end; ++i) {
      if (!IsSpacedSeparatorChar(text[i])) return std::nullopt;
    }
  }
  return SeparatorSpan{left, run_start, run_end, right};
}

bool LooksLikeUrl(std::u16string_view text, std::size_t s, std::size_t e) {
  if (s < e && IsLetter(text[s])) {
    std::size_t i = s + 1;
    while (i < e && text[i] != u':' && IsSchemeChar(text[i])) ++i;
    if (i + 2 < e && text[i] == u':' && text[i + 1] == u'/' && text[i + 2] == u'/') {
      return true;
    }
  }
  // Written as a sum because e - s would wrap for unsigned offsets if e were below s.
  return e >= s + 4 && LowerChar(text[s]) == u'w' && LowerChar(text[s + 1]) == u'w' &&
         LowerChar(text[s + 2]) == u'w' && text[s + 3] == u'.';
}

bool IsUrlPunctuationAt(std::u16string_view text, std::size_t pos) {
  if (pos >= text.size() || !IsUrlPunctuationChar(text[pos])) return false;
  std::size_t s = pos;
  while (s > 0 && !IsTokenBoundary(text[s - 1])) --s;
  std::size_t e = pos + 1;
  while (e < text.size() && !IsTokenBoundary(text[e])) ++e;
  return IsInnerUrlPunctuation(text, pos, s, e) && LooksLikeUrl(text, s, e);
}

bool IsDottedNumberPoint(std::u16string_view text, std::size_t pos) {
  if (pos == 0 || pos + 1 >= text.size() || !IsDigitPoint(text, pos)) return false;
  // Stopping before index 0 loses nothing, as a point there has no digit before it, and it keeps
  // the unsigned index from wrapping.
  for (std::size_t j = pos - 1; j > 0 && !IsSpace(text[j]); --j) {
    if (IsDigitPoint(text, j)) return true;
  }
  for (std::size_t j = pos + 1; j < text.size() && !IsSpace(text[j]); ++j) {
    if (IsDigitPoint(text, j)) return true;
  }
  return false;
}

bool IsCoreSeparatorAt(std::u16string_view text, std::size_t pos, bool accept_decimal_marks) {
  return DecideCoreSeparator(text, pos, accept_decimal_marks, PositionFacts(text));
}

// One flag byte set per unit; the marks are combined with |=, so one unit can carry several.
NotationScan::NotationScan(std::u16string_view text) : text_(text), flags_(text.size(), 0) {
  MarkUrlPunctuation();
  MarkSeparatorSpans();
  MarkDottedPoints();
}

bool NotationScan::IsCoreNumericSeparator(std::size_t pos, bool accept_decimal_marks) const {
  // The scan itself serves as the Facts, so its token answers come from the flags instead of a
  // rescan.
  return DecideCoreSeparator(text_, pos, accept_decimal_marks, *this);
}

bool NotationScan::KeepsNotation(std::size_t pos) const {
  if (pos >= text_.size()) return false;
  if (IsUrlPunctuation(pos)) return true;
  // Dots and commas never form a separator run, so they are judged by their neighbours alone: the
  // comma in "1,5" is kept, the one in "1, 5" is not.
  if (text_[pos] == u'.' || text_[pos] == u',') return BetweenDigits(text_, pos);
  return InSeparatorSpan(pos);
}

void NotationScan::MarkUrlPunctuation() {
  std::size_t s = 0;
  while (s < text_.size()) {
    if (IsTokenBoundary(text_[s])) {
      ++s;
      continue;
    }
    std::size_t e = s + 1;
    while (e < text_.size() && !IsTokenBoundary(text_[e])) ++e;
    if (LooksLikeUrl(text_, s, e)) {
      for (std::size_t i = s + 1; i + 1 < e; ++i) {
        if (IsInnerUrlPunctuation(text_, i, s, e)) flags_[i] |= kUrlPunctuation;
      }
    }
    s = e;
  }
}

void NotationScan::MarkSeparatorSpans() {
  // Each maximal run is asked once from its first unit; the whitespace before
  // a run reaches it by skipping forward, the whitespace after it does not.
  std::size_t run_start = 0;
  while (run_start < text_.size()) {
    if (!IsNumericSeparatorChar(text_[run_start])) {
      ++run_start;
      continue;
    }
    const std::optional<SeparatorSpan> span = FindNumericSeparatorSpan(text_, run_start);
    // Either way the end lies past run_start, so the loop moves on and no run is asked twice.
    const std::size_t run_end = span ? span->run_end : SkipSeparatorsForward(text_, run_start);
    if (span) {
      // Stops at run_end to match the single-position question: in "5 - 7" units 1 and 2 are
      // marked, but the space at 3 is not.
      for (std::size_t i = span->start; i < span->run_end; ++i) flags_[i] |= kSeparatorSpan;
    }
    run_start = run_end;
  }
}

void NotationScan::MarkDottedPoints() {
  std::size_t s = 0;
  while (s < text_.size()) {
    if (IsSpace(text_[s])) {
      ++s;
      continue;
    }
    std::size_t e = s;
    std::size_t points = 0;
    // Each true adds one. Tokens end at whitespace only, as in the free IsDottedNumberPoint, not
    // at quotes or brackets.
    for (; e < text_.size() && !IsSpace(text_[e]); ++e) points += IsDigitPoint(text_, e);
    // "1.2.3" has two points and both are marked; "1.5" has one, which stays a possible decimal
    // mark.
    if (points >= 2) {
      for (std::size_t i = s; i < e; ++i) {
        if (IsDigitPoint(text_, i)) flags_[i] |= kDottedPoint;
      }
    }
    s = e;
  }
}

}  // namespace tarnwick_helper
