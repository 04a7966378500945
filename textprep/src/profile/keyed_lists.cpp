/*
 * Derives the keys by which profile lists are compared, and finds the rules and rows that describe
 * those lists. ListReading calls the key functions through the KeyedList rows, for entries already
 * held and for new ones alike, so layering can match the two by plain equality. Both lookups
 * return pointers to static data, or null when nothing applies.
 */
#include "profile/keyed_lists.h"

#include <algorithm>
#include <iterator>

#include "profile/whole_words.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

std::u16string FoldedKey(const TextPair& pair) { return LowerText(pair.key); }

std::u16string FoldedCharacterKey(const TextPair& pair) { return LowerText(TrimText(pair.key)); }

// Two units, so that a code beyond U+FFFF (which the add function takes)
// has a key of its own too.
std::u16string CodeKey(const UnicodeEntry& entry) {
  // U+2116 gives {0x0000, 0x2116} and U+12116 gives {0x0001, 0x2116}. The key is never empty, even
  // for code 0, so layering never takes it for one that is not looked up.
  return {static_cast<char16_t>(entry.code >> 16), static_cast<char16_t>(entry.code)};
}

std::u16string AcronymKey(const AcronymRule& rule) { return rule.word; }

std::u16string SignKey(const CurrencyEntry& entry) { return entry.sign; }

const WordKeyRule* WordKeyRuleOf(KeyRule rule) {
  static const WordKeyRule kWordKey{
      IsWordKey, "neither a letter nor a digit, so it never matches a whole word"};
  static const WordKeyRule kExtensionKey{
      IsExtensionKey, "neither a Latin letter nor a digit, so it never matches a file extension"};
  static const WordKeyRule kLetterWordKey{IsLetterWord,
                                          "not a letter, so it never matches a preposition"};
  switch (rule) {
    case KeyRule::kWord:
      return &kWordKey;
    case KeyRule::kExtension:
      return &kExtensionKey;
    case KeyRule::kLetterWord:
      return &kLetterWordKey;
    // kAny, kLetter and kSymbol have no whole-word test, so a caller must expect null.
    default:
      return nullptr;
  }
}

const PairList* PairListNamed(std::string_view name) {
  const auto found = std::find_if(std::begin(kPairLists), std::end(kPairLists),
                                  [&](const PairList& list) { return name == list.list.name; });
  return found == std::end(kPairLists) ? nullptr : found;
}

}  // namespace tarnwick_helper
