// The year after a preposition. In "<preposition> <year> г." with a listed
// preposition and a year of four digits, "г." is read in the case the
// preposition asks, by its entry (в 2019 г. → в 2019 году, с 2010 г. → с
// 2010 года). Its dot is kept where it also ends a sentence: at the end of
// the text or before a capital. Other "г." (12 мая 2019 г., 5 г. сахара) are
// left to the dictionary.
//
// Cost: one pass; each "г." after a year costs a look back over the year and
// the word before it, bounded by the longest listed preposition, and one
// look-up.
#include <string>

#include "stages/stages.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

constexpr std::size_t kYearDigits = 4;

// Whether "г." stands at `i`, no letter before it (2019г. is one).
bool AbbreviationAt(std::u16string_view text, std::size_t i) {
  return i + 1 < text.size() && text[i] == u'г' && text[i + 1] == u'.' &&
         (i == 0 || !IsLetter(text[i - 1]));
}

// The span of the preposition before the year that ends at `year_end` (the
// abbreviation's start, or the space before it), if the text has one there.
bool PrepositionBefore(std::u16string_view text, std::size_t year_end, std::size_t longest,
                       std::size_t& begin, std::size_t& end) {
  std::size_t year = year_end;
  if (year > 0 && text[year - 1] == u' ') --year;
  const std::size_t digits_end = year;
  while (year > 0 && digits_end - year <= kYearDigits && IsAsciiDigit(text[year - 1])) --year;
  if (digits_end - year != kYearDigits || year < 2 || text[year - 1] != u' ') return false;
  end = year - 1;
  begin = end;
  while (begin > 0 && end - begin <= longest && IsLetter(text[begin - 1])) --begin;
  return begin < end && end - begin <= longest && (begin == 0 || !IsWordUnit(text[begin - 1]));
}

// Whether the dot of the abbreviation at `i` also ends a sentence.
bool EndsSentence(std::u16string_view text, std::size_t i) {
  std::size_t next = i + 2;
  while (next < text.size() && text[next] == u' ') ++next;
  return next == text.size() || (IsLetter(text[next]) && LowerChar(text[next]) != text[next]);
}

}  // namespace

template <typename Edits>
std::u16string ReadYearPrepositions(std::u16string_view text, const WorkingProfile& w,
                                    std::u16string out, Edits edits) {
  out.clear();
  out.reserve(text.size() + text.size() / 4);
  std::u16string folded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::size_t begin = 0;
    std::size_t end = 0;
    if (!AbbreviationAt(text, i) ||
        !PrepositionBefore(text, i, w.longest_year_preposition, begin, end)) {
      out.push_back(text[i]);
      continue;
    }
    folded.clear();
    for (std::size_t k = begin; k < end; ++k) folded.push_back(LowerChar(text[k]));
    const auto found = w.year_prepositions.find(folded);
    if (found == w.year_prepositions.end()) {
      out.push_back(text[i]);
      continue;
    }
    const std::size_t written = out.size();
    if (IsAsciiDigit(text[i - 1])) out.push_back(u' ');  // 2019г.
    out.append(found->second.reading);
    if (EndsSentence(text, i)) out.push_back(u'.');
    edits.Replace(i, i + 2, written, out.size(),
                  Cause::Entry(CauseList::kYearPrepositions, found->second.index));
    ++i;
  }
  return out;
}

template std::u16string ReadYearPrepositions(std::u16string_view, const WorkingProfile&,
                                             std::u16string, NoEdits);
template std::u16string ReadYearPrepositions(std::u16string_view, const WorkingProfile&,
                                             std::u16string, EditRecorder);

}  // namespace tarnwick_helper
