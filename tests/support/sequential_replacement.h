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

// Every folded occurrence of key, searched from the left in a folded copy
// kept beside the text; the search resumes after each inserted value.
inline std::u16string ReplaceAllFolded(std::u16string text, const std::u16string& key,
                                       const std::u16string& value) {
  if (key.empty() || text.empty()) return text;
  const std::u16string folded_key = FoldText(key);
  const std::u16string folded_value = FoldText(value);
  std::u16string folded = FoldText(text);
  std::size_t pos = 0;
  while (folded_key.size() <= folded.size() && pos <= folded.size() - folded_key.size()) {
    const std::size_t match = folded.find(folded_key, pos);
    if (match == std::u16string::npos) break;
    text.replace(match, folded_key.size(), value);
    folded.replace(match, folded_key.size(), folded_value);
    pos = match + value.size();
  }
  return text;
}

// Each pair in list order, on the text the pairs before it made.
inline std::u16string ReplaceInTurn(std::u16string text,
                                    const std::vector<tarnwick_helper::TextPair>& pairs) {
  for (const auto& pair : pairs) text = ReplaceAllFolded(std::move(text), pair.key, pair.value);
  return text;
}

}  // namespace sequential

#endif  // TARNWICK_TESTS_SEQUENTIAL_REPLACEMENT_H_
