// A plain, unoptimised model of the library's text rules, written straight
// from the rules themselves. The harnesses compare the library with it on
// short texts: it rescans tokens and runs per position, so it is only used
// where that stays cheap. It shares no code with the library.
#ifndef TARNWICK_FUZZ_MODEL_H_
#define TARNWICK_FUZZ_MODEL_H_

#include <wctype.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace model {

// Carries a text through the stages of speech preparation: cleaning, joining of numbers, cutting
// into chunks, stress marks, and reduction to KOI8-R. The character tests at the top decide what
// the later stages see, and the stages are pure functions that return a new string or an answer
// about one position, so the only shared data is a constant table. SanitizeInput is the common
// entry, and the numeric, preparation and finishing stages call it themselves. The position tests
// and the splitter take the text as given and return indices into it. Space, punctuation and some
// lower-casing answers come from the C library and so follow the current locale.
inline bool IsSpace(char16_t c) { return iswspace(static_cast<wint_t>(c)) != 0; }
inline bool IsPunct(char16_t c) { return iswpunct(static_cast<wint_t>(c)) != 0; }
inline bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// The two code points outside the range are the letters ё and Ё, which Unicode keeps apart from
// the rest of the alphabet.
inline bool IsRussianLetter(char16_t c) {
  return (c >= 0x0410 && c <= 0x044F) || c == 0x0401 || c == 0x0451;
}
inline bool IsLetter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || IsRussianLetter(c);
}

// The fixed ranges come first so that Latin and Russian letters do not depend on the locale.
// 0x0401 needs its own line because its lower case is 80 places on, not 32.
inline char16_t LowerChar(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  if (c >= 0x0410 && c <= 0x042F) return static_cast<char16_t>(c + 32);
  if (c == 0x0401) return 0x0451;
  return static_cast<char16_t>(towlower(static_cast<wint_t>(c)));
}

// The second loop stops at b, so a text of nothing but spaces gives b == e and an empty result.
inline std::u16string TrimText(const std::u16string& text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && IsSpace(text[b])) ++b;
  while (e > b && IsSpace(text[e - 1])) --e;
  return text.substr(b, e - b);
}

inline bool IsTransparentFormat(char16_t c) {
  return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
         (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF;
}

// A '<' opens a tag only when some '>' comes after it; an unclosed '<' is a
// space like any other and drops nothing.
inline std::u16string StripTags(const std::u16string& text) {
  std::u16string out;
  bool in_tag = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'<') {
      // Because a later '>' is known to exist, in_tag is sure to be cleared again before the text
      // ends. "a<b>c" becomes "a", two spaces and "c"; "1<2" becomes "1 2".
      if (text.find(u'>', i + 1) != std::u16string::npos) in_tag = true;
      out += u' ';
    } else if (c == u'>') {
      in_tag = false;
      out += u' ';
    } else if (!in_tag) {
      out += c;
    }
  }
  return out;
}

// Only these four characters are folded into one space. Other Unicode spaces inside the text are
// copied unchanged, though the final trim can still remove them at the ends.
inline std::u16string CollapseSpaces(const std::u16string& text) {
  std::u16string out;
  bool after_space = false;
  for (char16_t c : text) {
    if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
      if (!after_space) out += u' ';
      after_space = true;
    } else {
      out += c;
      after_space = false;
    }
  }
  return TrimText(out);
}

inline std::u16string SanitizeInput(const std::u16string& text, bool parentheses_as_spaces) {
  const std::u16string stripped = StripTags(text);
  std::u16string out;
  for (char16_t c : stripped) {
    // Dropped without leaving a space, so digits on both sides of a zero-width space join into one
    // number, while a no-break space below keeps them apart.
    if (IsTransparentFormat(c)) continue;
    if ((c >= 0x2800 && c <= 0x28FF) || c == 0x00A0 || c == 0x202F || c == u'\t' || c == u'\n' ||
        c == u'\r' || (parentheses_as_spaces && (c == u'(' || c == u')'))) {
      // Tab, line feed and carriage return must be caught here, before the test for control
      // characters, or the words around them would run together.
      out += u' ';
    } else if (c < 0x20) {
      continue;
    } else {
      out += c;
    }
  }
  return CollapseSpaces(out);
}

// --- numeric separators ---

inline bool IsNumericSeparatorChar(char16_t c) {
  // This refusal has to precede the IsPunct fallback, which would otherwise accept ',' and '.' and
  // let decimal numbers be rewritten as separated ones.
  if (c == u',' || c == u'.' || IsSpace(c) || IsTransparentFormat(c) || IsLetter(c) || IsDigit(c)) {
    return false;
  }
  if ((c >= 0x2010 && c <= 0x2015) || c == 0x2026 || c == 0x2044 || c == 0x2212 || c == 0x2215 ||
      c == 0x2236 || c == u'#' || c == u'+' || c == u'-' || c == u'/' || c == u':' || c == u'\\' ||
      c == u'_' || c == u'~') {
    return true;
  }
  return IsPunct(c);
}

// Separators that still join two numbers when spaces stand around them: "5 - 3" qualifies, "5 / 3"
// does not, although "5/3" does.
inline bool IsSpacedSeparator(char16_t c) {
  return c == u':' || c == u'-' || c == 0x2212 || (c >= 0x2010 && c <= 0x2015);
}

inline bool IsUrlPunctuation(char16_t c) {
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

// Brackets and quotes end a token as spaces do, so an address written in parentheses is judged
// without them.
inline bool IsTokenBoundary(char16_t c) {
  if (IsSpace(c)) return true;
  switch (c) {
    case u'"':
    case u'\'':
    case u'(':
    case u')':
    case u'<':
    case u'>':
    case u'[':
    case u']':
    case u'{':
    case u'}':
    case 0x00AB:
    case 0x00BB:
    case 0x2018:
    case 0x2019:
    case 0x201C:
    case 0x201D:
    case 0x201E:
      return true;
    default:
      return false;
  }
}

// Half-open range that takes in the spaces around the separator run; end is the index of the digit
// that follows.
struct Span {
  bool found = false;
  std::size_t start = 0;
  std::size_t end = 0;
};

// Finds the separator run at pos, or after the spaces at pos, then widens it in both directions.
// The span may therefore start before pos, and the caller has to compare start with its own
// position. In "5 - 3" the run is [2, 3) and the result is {1, 4}.
inline Span FindNumericSeparatorSpan(const std::u16string& t, std::size_t pos) {
  const std::size_t n = t.size();
  if (pos >= n) return {};
  std::size_t p = pos;
  if (IsSpace(t[p])) {
    while (p < n && IsSpace(t[p])) ++p;
    if (p == n) return {};
  }
  if (!IsNumericSeparatorChar(t[p])) return {};
  std::size_t run_start = p;
  while (run_start > 0 && IsNumericSeparatorChar(t[run_start - 1])) --run_start;
  std::size_t run_end = run_start;
  while (run_end < n && IsNumericSeparatorChar(t[run_end])) ++run_end;
  std::size_t left = run_start;
  while (left > 0 && IsSpace(t[left - 1])) --left;
  std::size_t right = run_end;
  while (right < n && IsSpace(t[right])) ++right;
  if (left == 0 || right >= n) return {};
  if (!IsDigit(t[left - 1]) || !IsDigit(t[right])) return {};
  // Some space touches the run, so each of its characters must be one that allows spacing; a
  // single '/' among them rejects the span.
  if (left != run_start || right != run_end) {
    for (std::size_t k = run_start; k < run_end; ++k) {
      if (!IsSpacedSeparator(t[k])) return {};
    }
  }
  return {true, left, right};
}

inline std::u16string NormalizeNumericSeparators(const std::u16string& text) {
  const std::u16string s = SanitizeInput(text, false);
  std::u16string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const Span span = FindNumericSeparatorSpan(s, i);
    // A span is replaced only from its first character, which lies just after a digit. Resuming at
    // span.end copies the next digit normally, so chains such as "1/2/3" are handled link by link.
    if (span.found && span.start == i) {
      std::size_t p = span.start;
      while (p < span.end && IsSpace(s[p])) ++p;
      std::size_t q = p;
      while (q < s.size() && IsNumericSeparatorChar(s[q])) ++q;
      // Only a lone colon survives; other runs shrink to one hyphen. "10 : 20" has the span {2, 5}
      // with p = 3 and q = 4 and gives "10:20", while "1::2" gives "1-2".
      out += (q == p + 1 && s[p] == u':') ? u':' : u'-';
      i = span.end;
    } else {
      out += s[i];
      ++i;
    }
  }
  return out;
}

// True when the same space-delimited token holds another point between digits. In "1.2.3" position
// 1 finds the point at 3; in "3.14" there is no second one, so the point stays a decimal mark.
inline bool IsDottedNumberPoint(const std::u16string& t, std::size_t pos) {
  const std::size_t n = t.size();
  if (pos == 0 || pos + 1 >= n) return false;
  if (t[pos] != u'.' || !IsDigit(t[pos - 1]) || !IsDigit(t[pos + 1])) return false;
  std::size_t left = pos;
  while (left > 0 && !IsSpace(t[left - 1])) --left;
  std::size_t right = pos + 1;
  while (right < n && !IsSpace(t[right])) ++right;
  for (std::size_t j = left; j < right; ++j) {
    if (j == pos) continue;
    if (t[j] == u'.' && j > 0 && j + 1 < n && IsDigit(t[j - 1]) && IsDigit(t[j + 1])) return true;
  }
  return false;
}

inline bool LooksLikeUrl(const std::u16string& t, std::size_t s, std::size_t e) {
  if (s < e && IsLetter(t[s])) {
    std::size_t i = s + 1;
    bool scheme_chars = true;
    while (i < e && t[i] != u':') {
      const char16_t c = t[i];
      if (!(IsLetter(c) || IsDigit(c) || c == u'+' || c == u'-' || c == u'.')) {
        scheme_chars = false;
        break;
      }
      ++i;
    }
    if (scheme_chars && i + 2 < e && t[i + 1] == u'/' && t[i + 2] == u'/') return true;
  }
  return e - s >= 4 && LowerChar(t[s]) == u'w' && LowerChar(t[s + 1]) == u'w' &&
         LowerChar(t[s + 2]) == u'w' && t[s + 3] == u'.';
}

inline bool IsUrlPunctuationAt(const std::u16string& t, std::size_t pos) {
  const std::size_t n = t.size();
  if (pos >= n || !IsUrlPunctuation(t[pos])) return false;
  std::size_t s = pos;
  while (s > 0 && !IsTokenBoundary(t[s - 1])) --s;
  std::size_t e = pos + 1;
  while (e < n && !IsTokenBoundary(t[e])) ++e;
  if (s == pos || pos + 1 >= e) return false;
  return LooksLikeUrl(t, s, e);
}

inline bool BetweenDigits(const std::u16string& t, std::size_t pos) {
  return pos > 0 && pos + 1 < t.size() && IsDigit(t[pos - 1]) && IsDigit(t[pos + 1]);
}

// The range check comes before any indexing, so a huge 64-bit position is simply answered with
// false. "12:30" is true at 2, and "3.14" is false at 1.
inline bool IsCoreNumericSeparator(const std::u16string& t, std::uint64_t pos) {
  if (pos >= t.size()) return false;
  if (IsUrlPunctuationAt(t, pos)) return true;
  if (t[pos] == u'.') return IsDottedNumberPoint(t, pos);
  return (t[pos] == u':' || t[pos] == u'-') && BetweenDigits(t, pos);
}

inline bool IsCoreNumericSeparator(const std::u16string& t, std::uint64_t pos, bool accept) {
  if (pos >= t.size()) return false;
  if (IsUrlPunctuationAt(t, pos)) return true;
  // Accepting can only add positions, since everything else falls through to the plain form: the
  // point in "3.14" now counts.
  if (accept && (t[pos] == u',' || t[pos] == u'.') && BetweenDigits(t, pos)) return true;
  return IsCoreNumericSeparator(t, pos);
}

// --- splitting ---

struct Chunk {
  // Exclusive end; the chunk begins where the previous one ended, or at 0.
  std::size_t end = 0;
  std::int32_t pause = 0;
};

// The pause of a cut after t[i], or -1 when there is no cut there. With
// keep_words nothing is cut before a letter or a digit, nor inside a notation.
inline std::int64_t CutPause(const std::u16string& t, std::size_t i, const std::u16string& primary,
                             std::int32_t primary_pause, const std::u16string& secondary,
                             std::int32_t secondary_pause, bool accept, bool keep_words) {
  if (keep_words && ((i + 1 < t.size() && (IsLetter(t[i + 1]) || IsDigit(t[i + 1]))) ||
                     IsCoreNumericSeparator(t, i, accept))) {
    return -1;
  }
  const char16_t c = t[i];
  // A pause of zero or less switches its list off entirely. A character in both lists gets the
  // primary pause.
  if (primary_pause > 0 && primary.find(c) != std::u16string::npos) return primary_pause;
  if (secondary_pause > 0 && secondary.find(c) != std::u16string::npos) return secondary_pause;
  // A separator inside a notation is still a cut, but a silent one: "12:30" splits into "12:" and
  // "30" with pause 0.
  if (IsCoreNumericSeparator(t, i, accept)) return 0;
  return -1;
}

// The chunks cover the text without gaps, and an empty text gives none. With ',' as primary and a
// pause of 100, "a, b" yields {2, 100} and {4, 0}.
inline std::vector<Chunk> Split(const std::u16string& t, const std::u16string& primary,
                                std::int32_t primary_pause, const std::u16string& secondary,
                                std::int32_t secondary_pause, bool accept,
                                bool keep_words = false) {
  std::vector<Chunk> chunks;
  std::size_t start = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const std::int64_t pause =
        CutPause(t, i, primary, primary_pause, secondary, secondary_pause, accept, keep_words);
    if (pause < 0) continue;
    chunks.push_back({i + 1, static_cast<std::int32_t>(pause)});
    start = i + 1;
  }
  // The rest is added only when something follows the last cut, so "a," gives one chunk and no
  // empty one.
  if (start < t.size()) chunks.push_back({t.size(), 0});
  return chunks;
}

// --- stress marks before the lexicon ---

inline bool IsAccentWordChar(char16_t c) { return IsRussianLetter(c) || c == 0x0301; }

inline std::u16string ConvertStressMarks(const std::u16string& t) {
  std::u16string out;
  std::size_t i = 0;
  while (i < t.size()) {
    if (!IsAccentWordChar(t[i])) {
      out += t[i++];
      continue;
    }
    bool marked = false;
    for (; i < t.size() && IsAccentWordChar(t[i]); ++i) {
      if (t[i] == 0x0301) {
        // The first mark of a word becomes '+' in its place, after the stressed vowel. Later marks
        // become spaces and so split the word.
        out += marked ? u' ' : u'+';
        marked = true;
      } else {
        out += t[i];
      }
    }
  }
  return CollapseSpaces(out);
}

// The common end of preparation, in both modes.
inline std::u16string PrepareTail(const std::u16string& t) {
  // The inner cleaning removes invisible characters first; a soft hyphen left in a word would end
  // the run and let a second mark count as a first.
  return SanitizeInput(ConvertStressMarks(SanitizeInput(t, false)), false);
}

// --- finishing ---

inline bool IsStressWordChar(char16_t c) { return IsRussianLetter(c) || c == 0x0301 || c == u'+'; }

inline bool IsVowel(char16_t c) {
  switch (LowerChar(c)) {
    case 0x0430:
    case 0x0435:
    case 0x0438:
    case 0x043E:
    case 0x0443:
    case 0x044B:
    case 0x044D:
    case 0x044E:
    case 0x044F:
    case 0x0451:
      return true;
    default:
      return false;
  }
}

// Keeps a mark, written as '+', only if a vowel follows it somewhere in the same run, so "за+мок"
// is unchanged and "дом+" loses its mark. Marks are judged separately, so several may remain.
inline std::u16string CleanStressMarks(const std::u16string& t) {
  std::u16string out;
  std::size_t i = 0;
  while (i < t.size()) {
    if (!IsStressWordChar(t[i])) {
      out += t[i++];
      continue;
    }
    std::size_t end = i;
    while (end < t.size() && IsStressWordChar(t[end])) ++end;
    for (std::size_t k = i; k < end; ++k) {
      if (t[k] != u'+' && t[k] != 0x0301) {
        out += t[k];
        continue;
      }
      for (std::size_t m = k + 1; m < end; ++m) {
        if (IsVowel(t[m])) {
          out += u'+';
          break;
        }
      }
    }
    i = end;
  }
  return out;
}

// The 62 non-letter characters of the upper half of KOI8-R, in byte order.
inline const std::u16string& Koi8rExtras() {
  static const std::u16string kExtras = {
      0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524,  // 0x80
      0x252C, 0x2534, 0x253C, 0x2580, 0x2584, 0x2588, 0x258C, 0x2590,  // 0x88
      0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219, 0x221A, 0x2248,  // 0x90
      0x2264, 0x2265, 0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7,  // 0x98
      0x2550, 0x2551, 0x2552, 0x2553, 0x2554, 0x2555, 0x2556, 0x2557,  // 0xA0 (no ё)
      0x2558, 0x2559, 0x255A, 0x255B, 0x255C, 0x255D, 0x255E, 0x255F,  // 0xA9
      0x2560, 0x2561, 0x2562, 0x2563, 0x2564, 0x2565, 0x2566, 0x2567,  // 0xB1 (no Ё)
      0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x00A9};                 // 0xBA
  return kExtras;
}

inline bool IsKoi8r(char16_t c) {
  return c < 0x80 || IsRussianLetter(c) || Koi8rExtras().find(c) != std::u16string::npos;
}

inline std::u16string NormalizeForKoi8r(const std::u16string& text) {
  std::u16string s = SanitizeInput(text, false);
  // Named replacements must come before the IsKoi8r fallback. Without them the old and non-Russian
  // Cyrillic letters would turn into spaces and break words apart.
  for (char16_t& c : s) {
    if ((c >= 0x2010 && c <= 0x2015) || c == 0x2212) {
      c = u'-';
    } else if (c == 0x2018 || c == 0x2019) {
      c = u'\'';
    } else if (c == 0x00AB || c == 0x00BB || c == 0x201C || c == 0x201D || c == 0x201E) {
      c = u'"';
    } else if (c == 0x0406) {
      c = 0x0418;
    } else if (c == 0x0456) {
      c = 0x0438;
    } else if (c == 0x0462) {
      c = 0x0415;
    } else if (c == 0x0463) {
      c = 0x0435;
    } else if (c == 0xE000) {
      // Set after SanitizeInput, which drops control characters; cleaning the result again would
      // lose it.
      c = 0x001F;
    } else if (!IsKoi8r(c)) {
      // A space rather than nothing, so that the neighbours of an unsupported character do not
      // merge.
      c = u' ';
    }
  }
  return CollapseSpaces(s);
}

inline std::u16string FinishAfterRulex(const std::u16string& text) {
  // Stress marks are cleaned first because the KOI8-R step would turn 0x0301 into a space.
  return NormalizeForKoi8r(CleanStressMarks(text));
}

}  // namespace model

#endif  // TARNWICK_FUZZ_MODEL_H_
