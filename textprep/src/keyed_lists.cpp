#include "keyed_lists.h"

#include "text_primitives.h"

namespace tarnwick_helper {

std::u16string FoldedKey(const TextPair& pair) { return LowerText(pair.key); }

std::u16string FoldedCharacterKey(const TextPair& pair) { return LowerText(TrimText(pair.key)); }

// Two units, so that a code beyond U+FFFF (which the add function takes)
// has a key of its own too.
std::u16string CodeKey(const UnicodeEntry& entry) {
  return {static_cast<char16_t>(entry.code >> 16), static_cast<char16_t>(entry.code)};
}

}  // namespace tarnwick_helper
