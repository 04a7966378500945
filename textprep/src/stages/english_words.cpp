// English words. A Latin word here is a run of Latin letters, apostrophes
// inside it included (don't), that touches no Russian letter or combining
// mark, no digit when it is shorter than four letters (utf8 and mp3 are left
// to the Latin pairs), and holds a vowel letter (a consonant-only word was
// spelled earlier, or is left as it is). It is read from the pronunciation
// dictionary; a word the dictionary lacks, from two of its words that make
// it up (blockchain: block, chain); else from the letter-to-sound rules,
// unless it is longer than kLongestPredicted letters (a hash, base64) or
// the rules leave one of its syllables unsounded. Its pronunciation is
// written in Russian letters (english/english_reading.h). A word capitalised
// inside a sentence is taken for a name.
//
// Cost: one pass; each word costs a binary search of the dictionary, or up
// to one per place where it can be cut in two, and its writing, all linear
// in its length, which the dictionary's longest word bounds for the search.
#include <string>

#include "english/english_pronunciation.h"
#include "english/english_reading.h"
#include "stages/stages.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

constexpr std::size_t kLongestPredicted = 20;
// The shortest parts of a word read as two dictionary words, tried in turn:
// parts of four letters or more first, since the dictionary's many short
// names and abbreviations would cut a word at random (screenshot is screen
// and shot, not screens and hot), then of three (firefox).
constexpr std::size_t kShortestParts[] = {4, 3};

bool IsApostrophe(char16_t c) { return c == u'\'' || c == 0x2019; }

bool IsVowelLetter(char16_t lower) {
  return lower == u'a' || lower == u'e' || lower == u'i' || lower == u'o' || lower == u'u' ||
         lower == u'y';
}

// The end of the Latin word that starts at `begin`: letters, and
// apostrophes with a letter on each side.
std::size_t LatinWordEnd(std::u16string_view text, std::size_t begin) {
  std::size_t end = begin;
  while (end < text.size()) {
    if (IsLatinLetter(text[end])) {
      ++end;
    } else if (IsApostrophe(text[end]) && end + 1 < text.size() && IsLatinLetter(text[end + 1])) {
      end += 2;
    } else {
      break;
    }
  }
  return end;
}

bool BlocksWord(char16_t c, bool short_word) {
  return IsCyrillicLetter(c) || (c >= 0x0300 && c <= 0x036F) || (short_word && IsAsciiDigit(c));
}

// Whether the word at [begin, end) is read, and its letters folded into
// `lower`.
bool Readable(std::u16string_view text, std::size_t begin, std::size_t end, std::u16string& lower) {
  lower.clear();
  bool vowel = false;
  for (std::size_t i = begin; i < end; ++i) {
    lower.push_back(IsApostrophe(text[i]) ? u'\'' : LowerChar(text[i]));
    vowel = vowel || IsVowelLetter(lower.back());
  }
  const bool short_word = lower.size() < 4;
  if (lower.size() < 2 || !vowel) return false;
  if (begin > 0 && BlocksWord(text[begin - 1], short_word)) return false;
  return end == text.size() || !BlocksWord(text[end], short_word);
}

// A capitalised word that no sentence end stands before is a name.
bool IsName(std::u16string_view text, std::size_t begin, std::size_t end) {
  if (!(text[begin] >= u'A' && text[begin] <= u'Z')) return false;
  if (end - begin < 2 || !(text[begin + 1] >= u'a' && text[begin + 1] <= u'z')) return false;
  std::size_t i = begin;
  while (i > 0 && (IsSpace(text[i - 1]) || IsQuoteOrBracket(text[i - 1]))) --i;
  return i > 0 && text[i - 1] != u'.' && text[i - 1] != u'!' && text[i - 1] != u'?';
}

// The sounds of the word as two dictionary words, the first as long as it
// can be, and where the second starts; 0 when no cut makes two.
std::size_t FindCompound(std::u16string_view word, std::vector<LetterSound>& sounds,
                         std::vector<LetterSound>& second) {
  for (const std::size_t shortest : kShortestParts) {
    if (word.size() < 2 * shortest) continue;
    for (std::size_t cut = word.size() - shortest; cut >= shortest; --cut) {
      if (FindEnglishPronunciation(word.substr(0, cut), sounds) &&
          FindEnglishPronunciation(word.substr(cut), second)) {
        sounds.insert(sounds.end(), second.begin(), second.end());
        return cut;
      }
    }
  }
  return 0;
}

// Whether every run of vowel letters of a guessed word sounds a vowel, with
// the consonants after it (the er of twitter is spelled by its r), but a
// silent e at its end (name, names, named): the rules sometimes swallow a
// syllable (router: r-t-er), and then the Latin pairs read it better.
bool EverySyllableSounds(std::u16string_view word, const std::vector<LetterSound>& sounds) {
  std::size_t i = 0;
  while (i < word.size()) {
    if (!IsVowelLetter(word[i]) || (i == 0 && word[i] == u'y')) {
      ++i;
      continue;
    }
    const std::size_t begin = i;
    while (i < word.size() && IsVowelLetter(word[i])) ++i;
    const std::size_t run_end = i;
    std::size_t end = run_end;
    while (end < word.size() && !IsVowelLetter(word[end])) ++end;
    bool sounds_vowel = false;
    for (std::size_t k = begin; k < end; ++k) {
      for (std::size_t p = 0; p < sounds[k].count; ++p) {
        sounds_vowel = sounds_vowel || IsVowel(sounds[k].phones[p]);
      }
    }
    const std::u16string_view rest = word.substr(run_end);
    const bool final_e = word.substr(begin, run_end - begin) == u"e" &&
                         (rest.empty() || rest == u"s" || rest == u"d");
    if (!sounds_vowel && !final_e) return false;
  }
  return true;
}

// Appends the reading of a folded word; its cause, or the rule kEntry when
// nothing reads it.
Rule AppendWord(std::u16string_view word, bool name, std::vector<LetterSound>& sounds,
                std::vector<LetterSound>& second, std::u16string& out) {
  EnglishWordKind kind;
  kind.name = name;
  Rule rule = Rule::kEnglishDictionary;
  if (!FindEnglishPronunciation(word, sounds)) {
    kind.second_word = FindCompound(word, sounds, second);
    if (kind.second_word == 0) {
      if (word.size() > kLongestPredicted) return Rule::kEntry;
      PredictEnglishPronunciation(word, sounds);
      if (!EverySyllableSounds(word, sounds)) return Rule::kEntry;
      rule = Rule::kEnglishRules;
    }
  }
  AppendEnglishReading(word, sounds, kind, out);
  return rule;
}

}  // namespace

template <typename Edits>
std::u16string ReadEnglishWords(std::u16string_view text, std::u16string out, Edits edits) {
  out.clear();
  out.reserve(text.size() + text.size() / 4);
  std::u16string lower;
  std::vector<LetterSound> sounds;
  std::vector<LetterSound> second;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsLatinLetter(text[i])) {
      out.push_back(text[i++]);
      continue;
    }
    const std::size_t end = LatinWordEnd(text, i);
    const std::size_t written = out.size();
    const Rule rule = Readable(text, i, end, lower)
                          ? AppendWord(lower, IsName(text, i, end), sounds, second, out)
                          : Rule::kEntry;
    if (rule == Rule::kEntry) {
      out.append(text.substr(i, end - i));
    } else {
      edits.Replace(i, end, written, out.size(), Cause::Of(rule));
    }
    i = end;
  }
  return out;
}

template std::u16string ReadEnglishWords(std::u16string_view, std::u16string, NoEdits);
template std::u16string ReadEnglishWords(std::u16string_view, std::u16string, EditRecorder);

}  // namespace tarnwick_helper
