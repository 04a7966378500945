#include "profile/letter_readings.h"
#include "stages/stages.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

inline bool IsConsonant(char16_t c) {
  const char16_t folded = LowerChar(c);
  if (IsLatinLetter(folded)) {
    switch (folded) {
      case u'a':
      case u'e':
      case u'i':
      case u'o':
      case u'u':
      case u'y':
        return false;
      default:
        return true;
    }
  }
  // The Russian consonants are exactly the letters that have a name.
  return IsCyrillicLetter(folded) && ConsonantName(folded).has_value();
}

bool HasReading(char16_t c, const ReadingMap& letters) {
  return ConsonantName(c).has_value() || FindCharReading(letters, c).has_value();
}

bool HoldsSpace(std::u16string_view text) {
  for (const char16_t c : text) {
    if (IsSpace(c)) return true;
  }
  return false;
}

// The letters of a word, each by its name or reading. When every letter has
// one the readings are joined; otherwise the pieces are set apart by spaces.
// A reading of several words ("дабл ю") is set apart from its neighbours even
// then, so that it never glues into the next one.
std::u16string SpellLetters(std::u16string_view word, const ReadingMap& letters) {
  bool all_read = !word.empty();
  for (const char16_t c : word) {
    if (!HasReading(c, letters)) {
      all_read = false;
      break;
    }
  }
  std::u16string result;
  bool last_held_space = false;
  for (const char16_t c : word) {
    std::u16string_view piece(&c, 1);
    if (const auto name = ConsonantName(c)) {
      piece = *name;
    } else if (const auto reading = FindCharReading(letters, c)) {
      piece = *reading;
    }
    if (all_read && piece.empty()) continue;
    const bool holds_space = HoldsSpace(piece);
    // A piece is separated only once something has been written, so empty
    // readings at the start add no leading space.
    if (!result.empty() && (!all_read || holds_space || last_held_space)) result.push_back(u' ');
    result.append(piece);
    last_held_space = holds_space;
  }
  return result;
}

}  // namespace

template <typename Edits>
std::u16string SpellConsonantWords(std::u16string_view text, const WorkingProfile& w,
                                   const ReadingMap& letters, std::u16string out, Edits edits) {
  out.clear();
  if (w.spell_consonant_words == 0 || text.empty()) {
    out.assign(text);
    return out;
  }
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsLetter(text[i])) {
      out.push_back(text[i]);
      ++i;
      continue;
    }
    const std::size_t begin = i;
    bool all_consonants = true;
    while (i < text.size() && IsLetter(text[i])) {
      all_consonants = all_consonants && IsConsonant(text[i]);
      ++i;
    }
    const std::u16string_view word = text.substr(begin, i - begin);
    if (word.size() >= 2 && all_consonants) {
      const std::size_t written = out.size();
      out.append(SpellLetters(word, letters));
      edits.Replace(begin, i, written, out.size(), Cause::Of(Rule::kConsonantWord));
    } else {
      out.append(word);
    }
  }
  return out;
}

template std::u16string SpellConsonantWords(std::u16string_view, const WorkingProfile&,
                                            const ReadingMap&, std::u16string, NoEdits);
template std::u16string SpellConsonantWords(std::u16string_view, const WorkingProfile&,
                                            const ReadingMap&, std::u16string, EditRecorder);

}  // namespace tarnwick_helper
