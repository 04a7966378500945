// Acronym spelling. A whole word (a run of IsWordUnit) made of two or more
// capitals of one script is looked up in the acronym list, which decides
// when it names the word; otherwise, with the option on, a word of two to
// five capitals is spelled when it cannot be read as a word: when it is two
// letters long, or when two vowels or two consonants stand side by side (a
// word without a vowel always has two consonants side by side). A strict
// alternation of consonants and vowels (NASA, НАТО) is read as a word. A
// Russian word without a vowel is left to the consonant-word step when that
// is on, which writes it as Russian writes a spelled abbreviation. In a run
// of words without a small letter that holds a capital word of more than
// five letters the guide is not asked: the text is written in capitals
// (ВНИМАНИЕ! СДАТЬ ОТЧЁТ В СРОК), and its short words are words.
//
// A spelled word becomes its letter names set apart by single spaces: Latin
// letters by the letter map (the profile's single_latin), Russian letters by
// their names. A name always starts a word of its own, so the names never
// glue into one word, and none of them is an all-capital or a consonant-only
// word that a later stage would spell again.
//
// Cost: one pass that looks each word up once (only when the list is not
// empty) and spells it in time linear in its length; a run of capital words
// that holds a word the guide would spell is read once more, to its end.
#include <algorithm>
#include <string>
#include <tuple>

#include "profile/letter_readings.h"
#include "profile/whole_words.h"
#include "stages/stages.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

constexpr std::size_t kLongestGuessed = 5;

bool IsVowel(char16_t capital) {
  switch (capital) {
    case u'A':
    case u'E':
    case u'I':
    case u'O':
    case u'U':
    case u'Y':
    case u'А':
    case u'Е':
    case u'Ё':
    case u'И':
    case u'О':
    case u'У':
    case u'Ы':
    case u'Э':
    case u'Ю':
    case u'Я':
      return true;
    default:
      return false;
  }
}

// The guide for words the list does not name.
bool GuideSpells(std::u16string_view word) {
  if (word.size() > kLongestGuessed) return false;
  if (word.size() == 2) return true;
  for (std::size_t i = 1; i < word.size(); ++i) {
    if (IsVowel(word[i]) == IsVowel(word[i - 1])) return true;
  }
  return false;
}

bool HasVowel(std::u16string_view word) {
  for (const char16_t c : word) {
    if (IsVowel(c)) return true;
  }
  return false;
}

enum class Decision { kSpell, kRead, kGuideSpells };

Decision Decide(std::u16string_view word, const WorkingProfile& w) {
  if (!IsAcronymWord(word)) return Decision::kRead;
  if (!w.acronyms.empty()) {
    const auto found = w.acronyms.find(std::u16string(word));
    if (found != w.acronyms.end()) return found->second ? Decision::kSpell : Decision::kRead;
  }
  if (!w.spell_acronyms) return Decision::kRead;
  // A Russian word without a vowel keeps the written form of a spelled
  // abbreviation (ФСБ, эфэсбэ) that the consonant-word step gives it.
  if (w.spell_consonant_words != 0 && CapitalScript(word[0]) == Script::kRussian &&
      !HasVowel(word)) {
    return Decision::kRead;
  }
  return GuideSpells(word) ? Decision::kGuideSpells : Decision::kRead;
}

// A capital word longer than any the guide spells marks text written in
// capitals, whose short words (ВСЕМ, ОН) are words, not acronyms.
bool IsShouted(std::u16string_view word) {
  return word.size() > kLongestGuessed && IsAcronymWord(word);
}

bool HasSmallLetter(std::u16string_view word) {
  return std::any_of(word.begin(), word.end(),
                     [](char16_t c) { return IsLetter(c) && LowerChar(c) == c; });
}

// Whether a run of words without a small letter holds a shouted word: the
// main pass knows the words it has passed, and looks ahead, once a run, to
// the end of the run when the guide first asks about a word in it. So each
// unit is read at most once more, and only in runs that hold a word the
// guide would spell.
class CapitalRuns {
 public:
  explicit CapitalRuns(std::u16string_view text) : text_(text) {}

  // Called for each word, in order, before it is decided.
  void Enter(std::u16string_view word) {
    if (shouted_before_ && HasSmallLetter(word)) shouted_before_ = false;
  }
  // Called for each word, in order, after it is decided.
  void Leave(std::u16string_view word) { shouted_before_ = shouted_before_ || IsShouted(word); }

  // Whether the word that ends at `end` stands in text written in capitals.
  bool InCapitals(std::size_t end) {
    if (shouted_before_) return true;
    if (end >= known_until_) LookAhead(end);
    return shouted_ahead_;
  }

 private:
  // A shouted word before the run's end is either behind a later word of the
  // run (and so in shouted_before_ when it asks) or still ahead of it.
  void LookAhead(std::size_t from) {
    shouted_ahead_ = false;
    for (auto [begin, end] = NextWordSpan(text_, from); begin < text_.size();
         std::tie(begin, end) = NextWordSpan(text_, end)) {
      const std::u16string_view word = text_.substr(begin, end - begin);
      if (HasSmallLetter(word)) {
        known_until_ = begin;
        return;
      }
      shouted_ahead_ = shouted_ahead_ || IsShouted(word);
    }
    known_until_ = text_.size();
  }

  std::u16string_view text_;
  bool shouted_before_ = false;
  bool shouted_ahead_ = false;
  std::size_t known_until_ = 0;  // shouted_ahead_ holds for words ending before it
};

// A letter without a reading stays as it is; an empty reading writes
// nothing, and no space either.
void AppendLetterNames(std::u16string& out, std::u16string_view word, const WorkingProfile& w) {
  bool first = true;
  for (const char16_t c : word) {
    std::u16string_view name(&c, 1);
    if (IsLatinLetter(c)) {
      if (const auto reading = FindCharReading(w.letters, c)) name = *reading;
    } else if (const auto russian = RussianLetterName(c)) {
      name = *russian;
    }
    if (name.empty()) continue;
    if (!first) out.push_back(u' ');
    out.append(name);
    first = false;
  }
}

}  // namespace

template <typename Edits>
std::u16string SpellAcronyms(std::u16string_view text, const WorkingProfile& w,
                             std::u16string out, Edits edits) {
  out.clear();
  out.reserve(text.size());
  CapitalRuns runs(text);
  ForEachWord(text, out, [&](std::size_t begin, std::size_t end) {
    const std::u16string_view word = text.substr(begin, end - begin);
    runs.Enter(word);
    const Decision decision = Decide(word, w);
    const bool spell = decision == Decision::kSpell ||
                       (decision == Decision::kGuideSpells && !runs.InCapitals(end));
    runs.Leave(word);
    if (spell) {
      const std::size_t written = out.size();
      AppendLetterNames(out, word, w);
      if constexpr (Edits::kRecords) {
        edits.Replace(begin, end, written, out.size(),
                      decision == Decision::kSpell ? edits.Acronym(word)
                                                   : Cause::Of(Rule::kAcronymSpelling));
      }
    } else {
      out.append(word);
    }
  });
  return out;
}

template std::u16string SpellAcronyms(std::u16string_view, const WorkingProfile&, std::u16string,
                                      NoEdits);
template std::u16string SpellAcronyms(std::u16string_view, const WorkingProfile&, std::u16string,
                                      EditRecorder);

}  // namespace tarnwick_helper
