// Notations that stay whole inside a text: web addresses and the separators
// of numbers (times, ranges, versions, IP addresses, dates). The predicates
// answer for one position; NotationScan answers for every position of a text
// in one linear pass, and both forms share the one decision of what a core
// separator is.
//
//   IsNumericSeparatorChar
//   SeparatorSpan, FindNumericSeparatorSpan
//   LooksLikeUrl, IsUrlPunctuationAt, IsDottedNumberPoint
//   IsCoreSeparatorAt
//   NotationScan
#ifndef TARNWICK_HELPER_TEXT_NOTATION_H_
#define TARNWICK_HELPER_TEXT_NOTATION_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tarnwick_helper {

// A character that may separate two numbers.
bool IsNumericSeparatorChar(char16_t c);

// A run of separator characters with the whitespace around it, standing
// between two ASCII digits: [start, end) runs from just after the left digit
// to the right digit, and the run itself is [run_start, run_end).
struct SeparatorSpan {
  std::size_t start;
  std::size_t run_start;
  std::size_t run_end;
  std::size_t end;
};

// The span of the separator run at `pos`, or at the first non-whitespace unit
// after it. Linear in the run and the whitespace around it.
std::optional<SeparatorSpan> FindNumericSeparatorSpan(std::u16string_view text, std::size_t pos);

// Whether the token [s, e) starts with a scheme and "://", or with "www.".
bool LooksLikeUrl(std::u16string_view text, std::size_t s, std::size_t e);

// URL punctuation strictly inside a URL-like token.
bool IsUrlPunctuationAt(std::u16string_view text, std::size_t pos);

// A '.' between digits in a whitespace-delimited token that holds at least one
// more such point: versions, IP addresses, dates.
bool IsDottedNumberPoint(std::u16string_view text, std::size_t pos);

// Whether the unit at pos belongs to a notation that must stay whole: URL
// punctuation, a point of a multi-dot number, ':' or '-' between digits, and
// with accept_decimal_marks also ',' or '.' between digits. Linear in the
// token around pos.
bool IsCoreSeparatorAt(std::u16string_view text, std::size_t pos, bool accept_decimal_marks);

// The same answers for every position of one text, computed in one linear
// pass, for callers that ask about each position.
class NotationScan {
 public:
  explicit NotationScan(std::u16string_view text);

  bool IsUrlPunctuation(std::size_t pos) const { return Has(pos, kUrlPunctuation); }
  bool InSeparatorSpan(std::size_t pos) const { return Has(pos, kSeparatorSpan); }
  bool IsDottedNumberPoint(std::size_t pos) const { return Has(pos, kDottedPoint); }
  bool IsCoreNumericSeparator(std::size_t pos, bool accept_decimal_marks) const;

  // Whether rewriting stages leave the unit at pos as it is because it
  // belongs to a web address or a number: URL punctuation, a decimal mark
  // between digits, or a unit of a separator span. A '.' or ',' is never
  // asked about spans.
  bool KeepsNotation(std::size_t pos) const;

 private:
  enum : std::uint8_t { kUrlPunctuation = 1, kSeparatorSpan = 2, kDottedPoint = 4 };
  bool Has(std::size_t pos, std::uint8_t flag) const {
    return pos < flags_.size() && (flags_[pos] & flag) != 0;
  }
  void MarkUrlPunctuation();
  void MarkSeparatorSpans();
  void MarkDottedPoints();

  std::u16string_view text_;
  std::vector<std::uint8_t> flags_;
};

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_TEXT_NOTATION_H_
