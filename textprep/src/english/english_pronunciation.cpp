// How it works. Both answers come from constant tables generated at build
// time (english_pronunciation_tables.h, tools/english_pronunciations.py):
//
// - The dictionary, about 106,000 words in byte order, is front-coded in
//   blocks of 16 entries; an entry stores the letters it does not share with
//   the one before it and a one-byte sound code per letter. A lookup binary
//   searches the blocks' first words (about 13 comparisons), then walks the
//   one block, comparing only where an entry's shared length meets the
//   length it already has in common with the word, so no entry is decoded
//   in full. The found entry's codes index the table of sounds.
// - The rules are one decision tree per letter, stored in preorder: a node
//   asks about the letter at an offset of -3..3 (or the word's edge, or
//   beyond it, as Festival's lts_predict pads a word with "#" and then "0"),
//   goes to the next node on yes and to its target on no, and a leaf's
//   target is the letter's sound code.
//
// What it costs. A lookup takes O(log n) comparisons of at most
// kLongestEnglishWord bytes plus one block, whatever the word; a longer word
// is refused at once. A prediction walks one tree per letter, whose depth the
// data bounds, so it is linear in the word's length. Neither allocates beyond
// the caller's buffer; the tables take about 1.5 MB of read-only data.
#include "english/english_pronunciation.h"

#include <cstddef>
#include <string_view>

#include "english/english_pronunciation_tables.h"

namespace tarnwick_helper {
namespace {

const EnglishPronunciationTables& Tables() { return kEnglishPronunciationTables; }

bool IsApostrophe(char16_t c) { return c == u'\'' || c == u'\u2019'; }

bool IsLowerLatin(char16_t c) { return c >= u'a' && c <= u'z'; }

// The dictionary's key for `word` in `key`: its letters, and its
// apostrophes as ' unless `skip_apostrophes`. Its length, or 0 when no word
// of the dictionary can match.
std::size_t MakeKey(std::u16string_view word, bool skip_apostrophes,
                    char (&key)[kLongestEnglishWord]) {
  if (word.size() > kLongestEnglishWord) return 0;
  std::size_t size = 0;
  for (const char16_t c : word) {
    if (IsLowerLatin(c)) {
      key[size++] = static_cast<char>(c);
    } else if (!IsApostrophe(c)) {
      return 0;
    } else if (!skip_apostrophes) {
      key[size++] = '\'';
    }
  }
  return size;
}

// One front-coded entry of the dictionary.
struct Entry {
  std::size_t shared;     // with the entry before it
  std::string_view rest;  // its letters after those
  const unsigned char* codes;
  std::size_t next;  // the offset of the entry after it
};

Entry ReadEntry(std::size_t offset) {
  const unsigned char* at = Tables().words + offset;
  Entry entry;
  entry.shared = at[0];
  entry.rest = std::string_view(reinterpret_cast<const char*>(at + 2), at[1]);
  entry.codes = at + 2 + entry.rest.size();
  entry.next = offset + 2 + entry.rest.size() + entry.shared + entry.rest.size();
  return entry;
}

std::size_t CommonLength(std::string_view a, std::string_view b) {
  std::size_t length = 0;
  while (length < a.size() && length < b.size() && a[length] == b[length]) ++length;
  return length;
}

// The last block whose first word is not after `key`, or block_count.
std::size_t FindBlock(std::string_view key) {
  std::size_t low = 0, high = Tables().block_count;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (ReadEntry(Tables().blocks[middle]).rest <= key) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low == 0 ? Tables().block_count : low - 1;
}

// The sound codes of `key` in its block, or nullptr. `matched` is the length
// `key` shares with the entry last read: an entry that shares more with the
// one before it still comes before `key`, and one that shares less comes
// after it.
const unsigned char* ScanBlock(std::size_t block, std::string_view key) {
  const std::size_t end =
      block + 1 < Tables().block_count ? Tables().blocks[block + 1] : Tables().words_size;
  std::size_t matched = 0;
  for (std::size_t offset = Tables().blocks[block]; offset < end;) {
    const Entry entry = ReadEntry(offset);
    if (entry.shared < matched) return nullptr;
    if (entry.shared == matched) {
      matched += CommonLength(entry.rest, key.substr(matched));
      const std::size_t size = entry.shared + entry.rest.size();
      if (matched == size && matched == key.size()) return entry.codes;
      if (matched < size &&
          (matched == key.size() || entry.rest[matched - entry.shared] > key[matched])) {
        return nullptr;
      }
    }
    offset = entry.next;
  }
  return nullptr;
}

const unsigned char* FindCodes(std::string_view key) {
  const std::size_t block = FindBlock(key);
  return block == Tables().block_count ? nullptr : ScanBlock(block, key);
}

// No question of the rules asks about this symbol.
constexpr int kLtsNoSymbol = kLtsSymbols - 1;

// The rules' symbol at `position` of `word`, which may lie outside it.
int SymbolAt(std::u16string_view word, std::ptrdiff_t position) {
  const auto size = static_cast<std::ptrdiff_t>(word.size());
  if (position == -1 || position == size) return kLtsEdge;
  if (position < 0 || position > size) return kLtsBeyond;
  const char16_t c = word[static_cast<std::size_t>(position)];
  return IsLowerLatin(c) ? c - u'a' : kLtsNoSymbol;
}

LetterSound PredictLetter(std::u16string_view word, std::size_t at) {
  std::size_t node = Tables().lts_roots[word[at] - u'a'];
  for (int question; (question = Tables().lts_questions[node]) != kLtsLeaf;) {
    const std::ptrdiff_t offset = question / kLtsSymbols - kLtsOffsetBase;
    const bool yes =
        SymbolAt(word, static_cast<std::ptrdiff_t>(at) + offset) == question % kLtsSymbols;
    node = yes ? node + 1 : Tables().lts_targets[node];
  }
  return Tables().sounds[Tables().lts_targets[node]];
}

}  // namespace

bool IsVowel(EnglishPhone phone) {
  switch (phone) {
    case EnglishPhone::kAa:
    case EnglishPhone::kAe:
    case EnglishPhone::kAh:
    case EnglishPhone::kAo:
    case EnglishPhone::kAw:
    case EnglishPhone::kAx:
    case EnglishPhone::kAy:
    case EnglishPhone::kEh:
    case EnglishPhone::kEr:
    case EnglishPhone::kEy:
    case EnglishPhone::kIh:
    case EnglishPhone::kIy:
    case EnglishPhone::kOw:
    case EnglishPhone::kOy:
    case EnglishPhone::kUh:
    case EnglishPhone::kUw:
      return true;
    default:
      return false;
  }
}

bool FindEnglishPronunciation(std::u16string_view word, std::vector<LetterSound>& sounds) {
  sounds.clear();
  char key[kLongestEnglishWord];
  std::size_t size = MakeKey(word, false, key);
  const unsigned char* codes = size == 0 ? nullptr : FindCodes(std::string_view(key, size));
  if (codes != nullptr) {
    for (std::size_t i = 0; i < size; ++i) sounds.push_back(Tables().sounds[codes[i]]);
    return true;
  }
  size = MakeKey(word, true, key);
  if (size == 0 || size == word.size()) return false;
  codes = FindCodes(std::string_view(key, size));
  if (codes == nullptr) return false;
  for (const char16_t c : word) {
    sounds.push_back(IsApostrophe(c) ? LetterSound{} : Tables().sounds[*codes++]);
  }
  return true;
}

void PredictEnglishPronunciation(std::u16string_view word, std::vector<LetterSound>& sounds) {
  sounds.clear();
  for (std::size_t i = 0; i < word.size(); ++i) {
    sounds.push_back(IsLowerLatin(word[i]) ? PredictLetter(word, i) : LetterSound{});
  }
}

}  // namespace tarnwick_helper
