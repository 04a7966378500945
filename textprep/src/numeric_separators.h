// Separators inside numbers and web addresses: the per-position predicates
// that stages use to leave such notations whole, and a one-pass scan that
// answers them for every position of a text at once.
#ifndef TARNWICK_HELPER_NUMERIC_SEPARATORS_H_
#define TARNWICK_HELPER_NUMERIC_SEPARATORS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tarnwick_helper {

bool IsNumericSeparatorChar(char16_t c);

// Finds the separator run at `pos` (or at the first non-whitespace unit after
// it) with the whitespace around it, when the whole stretch stands between two
// ASCII digits. [*start, *end) runs from just after the left digit to the
// right digit. Either output may be null.
bool FindNumericSeparatorSpan(std::u16string_view text, std::size_t pos,
                              std::size_t* start = nullptr, std::size_t* end = nullptr);

// A '.' between digits in a whitespace-delimited token that holds at least one
// more such point: versions, IP addresses, dates.
bool IsDottedNumberPoint(std::u16string_view text, std::size_t pos);

// Whether the token [s, e) starts with a scheme and "://", or with "www.".
bool LooksLikeUrl(std::u16string_view text, std::size_t s, std::size_t e);

// URL punctuation strictly inside a URL-like token.
bool IsUrlPunctuationAt(std::u16string_view text, std::size_t pos);

// The same answers for every position of one text, computed in one linear
// pass: callers that test each position use this instead of the predicates
// above, which rescan the token or run around the position they are given.
class NotationScan {
 public:
  explicit NotationScan(std::u16string_view text);

  bool IsUrlPunctuation(std::size_t pos) const { return Has(pos, kUrlPunctuation); }
  bool InSeparatorSpan(std::size_t pos) const { return Has(pos, kSeparatorSpan); }
  bool IsDottedNumberPoint(std::size_t pos) const { return Has(pos, kDottedPoint); }
  bool IsCoreNumericSeparator(std::size_t pos, bool accept_decimal_marks) const;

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

#endif  // TARNWICK_HELPER_NUMERIC_SEPARATORS_H_
