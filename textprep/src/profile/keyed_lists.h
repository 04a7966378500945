// The lists of a Profile read by key, described once each for the profile
// loader: how the document names them, what key the list compares, which of
// several entries for one key it uses, and how a document's readings are
// layered over the entries the list already holds (list_layering.h).
#ifndef TARNWICK_HELPER_PROFILE_KEYED_LISTS_H_
#define TARNWICK_HELPER_PROFILE_KEYED_LISTS_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "profile/list_layering.h"
#include "profile/profile_document.h"
#include "tarnwick_helper.h"

namespace tarnwick_helper {

// What the add functions refuse, and what the pipeline skips or never looks
// up, decided per list.
enum class KeyRule {
  kAny,         // dictionary, latin: any non-empty key
  kLetter,      // single_latin: looked up by one character, trimmed
  kSymbol,      // text_symbols: exactly one unit, looked up trimmed
  kWord,        // words: letters and digits only, matched as a whole word
  kExtension,   // file_extensions: Latin letters and digits, after a name's dot
  kLetterWord,  // year_prepositions: letters only, matched as a whole word
};

// A rule whose keys are whole words of some characters: the keys its add
// function stores, and for the loader's warning about any other key what it
// holds and what follows.
struct WordKeyRule {
  bool (*accepts)(std::u16string_view key);
  const char* fault;  // "neither a letter nor a digit, so it never matches a whole word"
};

// The rule's WordKeyRule, or null for a rule of another kind.
const WordKeyRule* WordKeyRuleOf(KeyRule rule);

// A list read by key, as layering sees it.
template <typename Entry>
struct KeyedList {
  const char* name;  // the document's member
  std::vector<Entry> Profile::*entries;
  std::u16string (*key)(const Entry&);  // as the list compares keys; empty: never looked up
  bool last_wins;                       // of several entries for one key, the list uses the last
};

struct PairList {
  KeyedList<TextPair> list;
  KeyRule rule;
  bool can_run_first;  // the list runs its entries in turn, so their order matters
};

// Keys as the lists compare them: folded; trimmed and folded (the lists
// looked up by one character); a unicode entry's code; an acronym and a
// currency sign as written.
std::u16string FoldedKey(const TextPair& pair);
std::u16string FoldedCharacterKey(const TextPair& pair);
std::u16string CodeKey(const UnicodeEntry& entry);
std::u16string AcronymKey(const AcronymRule& rule);
std::u16string SignKey(const CurrencyEntry& entry);

// The lists of [key, value] pairs. A later list of pairs is one more row:
// its member's name, its Profile list, its key as the list compares it,
// which of several entries for one key the list uses, which keys its add
// function refuses, and whether its order matters.
inline const PairList kPairLists[] = {
    {{"dictionary", &Profile::dictionary, FoldedKey, false}, KeyRule::kAny, true},
    {{"latin", &Profile::latin, FoldedKey, false}, KeyRule::kAny, false},
    {{"single_latin", &Profile::single_latin, FoldedCharacterKey, true}, KeyRule::kLetter, false},
    {{"text_symbols", &Profile::text_symbols, FoldedCharacterKey, true}, KeyRule::kSymbol, false},
    {{"words", &Profile::words, FoldedKey, false}, KeyRule::kWord, false},
    {{"file_extensions", &Profile::file_extensions, FoldedKey, false}, KeyRule::kExtension, false},
    {{"year_prepositions", &Profile::year_prepositions, FoldedKey, false},
     KeyRule::kLetterWord,
     false},
};

// The row of the list a document's member names, if any.
const PairList* PairListNamed(std::string_view name);

inline const KeyedList<UnicodeEntry> kUnicodeList{"unicode", &Profile::unicode, CodeKey, false};
inline const KeyedList<AcronymRule> kAcronymList{"acronyms", &Profile::acronyms, AcronymKey, false};
inline const KeyedList<CurrencyEntry> kCurrencyList{"currencies", &Profile::currencies, SignKey,
                                                    false};

// One keyed list being read: the document's readings and their layering
// over the list as it was.
template <typename Entry>
class ListReading {
 public:
  ListReading(const KeyedList<Entry>& list, const Profile& profile, const EntryOrigins& origins,
              const ReadingOptions& options, std::vector<ProfileMessage>& messages)
      : list_(list),
        layering_(list.name, KeysOf(list, profile), OriginsOf(list, origins), list.last_wins,
                  options.layer, options.over_profile, messages) {}

  void Add(LayerEntry entry, std::optional<Entry> reading) {
    if (reading) {
      entry.key = list_.key(*reading);
      added_.push_back(std::move(*reading));
    }
    layering_.Add(entry);
  }

  void Finish(Profile& profile, EntryOrigins& origins) {
    std::vector<Entry>& entries = profile.*list_.entries;
    std::vector<Entry> result;
    for (const EntrySource& source : layering_.Order()) {
      result.push_back(std::move(source.from_document ? added_[source.index]
                                                      : entries[source.index]));
    }
    entries = std::move(result);
    origins[list_.name] = layering_.Origins();
  }

 private:
  static std::vector<std::u16string> KeysOf(const KeyedList<Entry>& list, const Profile& profile) {
    std::vector<std::u16string> keys;
    for (const Entry& entry : profile.*list.entries) keys.push_back(list.key(entry));
    return keys;
  }
  static std::vector<std::string> OriginsOf(const KeyedList<Entry>& list,
                                            const EntryOrigins& origins) {
    const auto found = origins.find(list.name);
    return found == origins.end() ? std::vector<std::string>() : found->second;
  }

  const KeyedList<Entry>& list_;
  ListLayering layering_;
  std::vector<Entry> added_;
};

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_PROFILE_KEYED_LISTS_H_
