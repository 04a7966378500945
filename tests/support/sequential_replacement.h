// The replacement rules written out literally, one pair at a time, with a
// fold of their own: the reference that the compiled replacement engine is
// compared with. Slow on purpose; nothing here is shared with the library.
#ifndef TARNWICK_TESTS_SEQUENTIAL_REPLACEMENT_H_
#define TARNWICK_TESTS_SEQUENTIAL_REPLACEMENT_H_

#include <cwctype>
#include <string>
#include <vector>

#include "tarnwick_helper.h"

namespace sequential {

inline char16_t Fold(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  if (c >= 0x0410 && c <= 0x042F) return static_cast<char16_t>(c + 32);
  if (c == 0x0401) return 0x0451;
  return static_cast<char16_t>(std::towlower(static_cast<std::wint_t>(c)));
}

inline std::u16string FoldText(std::u16string text) {
  for (char16_t& c : text) c = Fold(c);
  return text;
}

// Every folded occurrence of key, searched from the left in a folded copy of
// the text; the search resumes after each inserted value, that is where the
// key ended in the text as it was, so the result is built by appending.
inline std::u16string ReplaceAllFolded(const std::u16string& text, const std::u16string& key,
                                       const std::u16string& value) {
  if (key.empty() || text.empty()) return text;
  const std::u16string folded_key = FoldText(key);
  const std::u16string folded = FoldText(text);
  std::u16string out;
  std::size_t pos = 0;
  for (std::size_t match; (match = folded.find(folded_key, pos)) != std::u16string::npos;
       pos = match + folded_key.size()) {
    out.append(text, pos, match - pos);
    out += value;
  }
  out.append(text, pos, std::u16string::npos);
  return out;
}

// Each pair in list order, on the text the pairs before it made.
inline std::u16string ReplaceInTurn(std::u16string text,
                                    const std::vector<tarnwick_helper::TextPair>& pairs) {
  for (const auto& pair : pairs) text = ReplaceAllFolded(text, pair.key, pair.value);
  return text;
}

}  // namespace sequential

#endif  // TARNWICK_TESTS_SEQUENTIAL_REPLACEMENT_H_
