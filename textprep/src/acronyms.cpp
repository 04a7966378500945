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
// empty) and spells it in time linear in its length; the first word the
// guide would spell adds one pass that marks the words of text in capitals
// (a flag a word).
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "letter_readings.h"
#include "stages.h"
#include "text_primitives.h"
#include "whole_words.h"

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

// For each word of `text`, in ForEachWord's order, whether it stands in text
// written in capitals: in a run of words without a small letter that holds a
// shouted word.
std::vector<bool> WordsInCapitalText(std::u16string_view text) {
  std::vector<bool> in_capitals;
  std::size_t run_begin = 0;
  bool run_shouted = false;
  const auto end_run = [&] {
    std::fill(in_capitals.begin() + static_cast<std::ptrdiff_t>(run_begin), in_capitals.end(),
              run_shouted);
    run_begin = in_capitals.size();
    run_shouted = false;
  };
  ForEachWordSpan(text, [&](std::size_t begin, std::size_t end) {
    const std::u16string_view word = text.substr(begin, end - begin);
    if (HasSmallLetter(word)) {
      end_run();
      in_capitals.push_back(false);
      run_begin = in_capitals.size();
      return;
    }
    in_capitals.push_back(false);
    run_shouted = run_shouted || IsShouted(word);
  });
  end_run();
  return in_capitals;
}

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
  // Marked only when the guide first asks, so that most texts, with no
  // word for the guide, pay nothing for it.
  std::optional<std::vector<bool>> in_capitals;
  std::size_t word_number = 0;
  ForEachWord(text, out, [&](std::size_t begin, std::size_t end) {
    const std::u16string_view word = text.substr(begin, end - begin);
    const Decision decision = Decide(word, w);
    bool spell = decision == Decision::kSpell;
    if (decision == Decision::kGuideSpells) {
      if (!in_capitals) in_capitals = WordsInCapitalText(text);
      spell = !(*in_capitals)[word_number];
    }
    ++word_number;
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
