// The constant tables of English pronunciations that
// tools/english_pronunciations.py generates into the build folder from the
// files of Debian's festlex-cmu; their layout is told there. The constants
// below are the layout's, which the generated source checks.
#ifndef TARNWICK_HELPER_ENGLISH_ENGLISH_PRONUNCIATION_TABLES_H_
#define TARNWICK_HELPER_ENGLISH_ENGLISH_PRONUNCIATION_TABLES_H_

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "english/english_pronunciation.h"

namespace tarnwick_helper {

// The dictionary: front-coded entries in blocks of this many words.
inline constexpr std::size_t kEnglishWordsPerBlock = 16;
// No word of the dictionary is longer.
inline constexpr std::size_t kLongestEnglishWord = 32;

// A node of the rules asks whether the letter at an offset of -3..3 is a
// symbol: a letter (0-25), the word's edge or beyond it. Its question byte
// is (offset + kLtsOffsetBase) * kLtsSymbols + symbol, or kLtsLeaf.
inline constexpr int kLtsOffsetBase = 3;
inline constexpr int kLtsSymbols = 32;
inline constexpr int kLtsEdge = 26;
inline constexpr int kLtsBeyond = 27;
inline constexpr unsigned char kLtsLeaf = 255;

struct EnglishPronunciationTables {
  // The sound codes of both tables index this.
  const LetterSound* sounds;
  std::size_t sound_count;
  // Each entry: the length it shares with the one before it in its block,
  // the length of the rest, the rest's letters, a sound code per letter.
  const unsigned char* words;
  std::size_t words_size;
  // The offset in `words` of each block's first entry.
  const std::uint32_t* blocks;
  std::size_t block_count;
  // The rules: each letter's tree in preorder from its root; a question's
  // "yes" child follows it and its target is its "no" child; a leaf's target
  // is its sound code.
  const std::uint16_t* lts_roots;  // a to z
  const unsigned char* lts_questions;
  const std::uint16_t* lts_targets;
  std::size_t lts_node_count;
};

extern const EnglishPronunciationTables kEnglishPronunciationTables;

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_ENGLISH_ENGLISH_PRONUNCIATION_TABLES_H_
