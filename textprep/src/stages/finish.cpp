/*
 * Cleans the stress marks of each Russian word, then cuts the text down to characters that KOI8-R
 * can encode. FinishAfterRulex chains the two passes, and their order matters: CleanStressMarks
 * rewrites a kept combining acute as kStressMark, while the character mapping would turn it into a
 * space and split the word. Neither pass keeps state between calls.
 */
#include "stages/finish.h"

#include <algorithm>
#include <iterator>

#include "stages/sanitize.h"
#include "tarnwick_helper.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

bool IsStressMark(char16_t c) { return c == kStressMark || c == kCombiningAcute; }

bool IsWordChar(char16_t c) { return IsCyrillicLetter(c) || IsStressMark(c); }

bool IsVowel(char16_t c) {
  switch (LowerChar(c)) {
    case u'а':
    case u'е':
    case u'и':
    case u'о':
    case u'у':
    case u'ы':
    case u'э':
    case u'ю':
    case u'я':
    case u'ё':
      return true;
    default:
      return false;
  }
}

// What KOI8-R encodes in 0x80..0xFF besides its letters, in byte order.
constexpr char16_t kKoi8rSymbols[] = {
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524, 0x252C, 0x2534, 0x253C,
    0x2580, 0x2584, 0x2588, 0x258C, 0x2590, 0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219,
    0x221A, 0x2248, 0x2264, 0x2265, 0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7, 0x2550,
    0x2551, 0x2552, 0x2553, 0x2554, 0x2555, 0x2556, 0x2557, 0x2558, 0x2559, 0x255A, 0x255B,
    0x255C, 0x255D, 0x255E, 0x255F, 0x2560, 0x2561, 0x2562, 0x2563, 0x2564, 0x2565, 0x2566,
    0x2567, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x00A9,
};
// KOI8-R has 128 codes above ASCII; 33 Russian letters in two cases take 66 of them, which leaves
// 62.
static_assert(std::size(kKoi8rSymbols) == 62);

bool IsKoi8rChar(char16_t c) {
  return c <= 0x007F || IsCyrillicLetter(c) ||
         std::find(std::begin(kKoi8rSymbols), std::end(kKoi8rSymbols), c) !=
             std::end(kKoi8rSymbols);
}

// Maps one unit to exactly one unit, so the caller can rewrite a string in place. A character with
// no counterpart becomes a space instead of vanishing, which keeps the words around it apart.
char16_t ToKoi8rRepertoire(char16_t c) {
  switch (c) {
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212:
      return u'-';
    case 0x2018:
    case 0x2019:
      return u'\'';
    case 0x00AB:
    case 0x00BB:
    case 0x201C:
    case 0x201D:
    case 0x201E:
      return u'"';
    case 0x0406:
      return 0x0418;  // І -> И
    case 0x0456:
      return 0x0438;  // і -> и
    case 0x0462:
      return 0x0415;  // Ѣ -> Е
    case 0x0463:
      return 0x0435;  // ѣ -> е
    case kJoinMark:
      return TARNWICK_HELPER_FINISHED_JOIN_MARK;
    default:
      return IsKoi8rChar(c) ? c : u' ';
  }
}

}  // namespace

// Walks each run of letters and marks twice, first to find its last vowel, then to copy it. In
// за+мок+ the last vowel is at 4, so the mark at 2 stays and the one at 6 goes. A run without a
// vowel loses all its marks.
std::u16string CleanStressMarks(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsWordChar(text[i])) {
      result.push_back(text[i++]);
      continue;
    }
    std::size_t run_end = i;
    std::size_t last_vowel = text.size();  // none yet
    for (; run_end < text.size() && IsWordChar(text[run_end]); ++run_end) {
      if (IsVowel(text[run_end])) last_vowel = run_end;
    }
    // A mark stays exactly when the run's last vowel lies after it.
    for (; i < run_end; ++i) {
      if (!IsStressMark(text[i])) {
        result.push_back(text[i]);
      } else if (last_vowel != text.size() && last_vowel > i) {
        result.push_back(kStressMark);
      }
    }
  }
  return result;
}

std::u16string NormalizeForKoi8r(const std::u16string& text) {
  std::u16string result = Sanitize(text, false);
  for (char16_t& c : result) c = ToKoi8rRepertoire(c);
  // Collapsing comes last because the mapping can put new spaces beside old ones.
  return CollapseSpaces(std::move(result));
}

std::u16string FinishAfterRulex(const std::u16string& text) {
  return NormalizeForKoi8r(CleanStressMarks(text));
}

}  // namespace tarnwick_helper
