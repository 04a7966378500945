// Fuzzes tarnwick_helper_prepare with a profile built from the input.
//
// Input: a mode byte (bit 0: single-character mode; bit 1: also the other
// mode), then profile records separated by 0x1E, then 0x1D and the text
// (lenient UTF-8, or the repeat form of harness.h). Without a 0x1D the
// profile keeps its defaults and everything after the mode byte is the text.
//
// A record is a tag, optionally preceded by '!' (the first text is passed as
// null), and its fields separated by 0x1F:
//   o<6 bytes>        set_options, each value the byte minus '0'
//   c                 clear
//   d<text>           set_decimal_point
//   p<word> q<word>   add_preposition, add_postposition
//   k l s t<key>[0x1F<value>]  add_dictionary, add_latin, add_single_latin,
//                     add_text_symbol; no value field passes null
//   u<code>[0x1F<in_word>[0x1F<alone>]]  add_unicode; the code is the unit of
//                     a one-unit field, else the field read as a decimal int
//   K<n1><n2><stem>[0x1F<digits>]  add_dictionary for n1 * 16 + n2 % 16 + 1
//                     generated entries (up to 4096): key i is the stem and i
//                     written in base |digits| with those units (default
//                     "ab"), so keys of many lengths overlap and nest; its
//                     value is its key without the last two units, so values
//                     hold shorter keys and chains form
//   w<word>[0x1F<reading>]  add_word; stored only when the word is Latin or
//                     Russian letters and ASCII digits
//   a<word>[0x1F<how>]  add_acronym, spelled unless how starts with '0';
//                     stored only when the word is two or more capitals of
//                     one script
//   A E N V<byte>     set_spell_acronyms, set_read_english, set_split_code_names,
//                     set_read_dotted_numbers with the byte minus '0'
//   x y<key>[0x1F<reading>]  add_file_extension, add_year_preposition;
//                     stored only when the key is Latin letters and ASCII
//                     digits, or Latin and Russian letters
//   $<sign>[0x1F<one>[0x1F<few>[0x1F<many>]]]  add_currency; stored only
//                     when the sign is one unit other than a Latin or
//                     Russian letter, an ASCII digit or white space, and no
//                     form is empty or missing
//
// Every input is also prepared explained: the same text must come out, and
// replaying the explanation's changes on the text must give it.
//
// The dictionary and the Latin list are also applied by the compiled engine
// and by the literal one-pair-after-another reference, on short texts, and
// the two must agree.
//
// Results are kept to a size the time limit allows, since a profile can make
// a result many times longer than its text (each reading replaces one unit,
// and dictionary entries apply one after another): at most kMaxRecords
// records, fields of at most kMaxField units, dictionary entries skipped once
// together they could grow a text more than kMaxDictionaryGrowth times, and
// a long text shortened so that its result, judged by the growth of its first
// kProbeUnits units, stays within kResultBudget units.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "explanation_replay.h"
#include "harness.h"
#include "model.h"
#include "pipeline/pipeline.h"
#include "profile/working_profile.h"
#include "profile_contents.h"
#include "replacement/replacement_set.h"
#include "sequential_replacement.h"
#include "tarnwick_helper.h"
#include "well_formed_utf16.h"

namespace {

using tarnwick_helper::CurrencyEntry;
using tarnwick_helper::Profile;
using tarnwick_helper::TextPair;
using tarnwick_helper::UnicodeEntry;
using tarnwick_testing::Contents;
using tarnwick_testing::SameProfile;

struct ProfileDeleter {
  void operator()(tarnwick_helper_profile* p) const { tarnwick_helper_profile_destroy(p); }
};
using ProfilePtr = std::unique_ptr<tarnwick_helper_profile, ProfileDeleter>;

constexpr std::size_t kMaxRecords = 256;
constexpr std::size_t kMaxGenerated = 4096;
// The literal reference costs about the text's length for every entry, so it
// runs where that product stays within this many units.
constexpr std::size_t kReferenceBudget = 1 << 20;
constexpr std::size_t kMaxField = 64;
constexpr double kMaxDictionaryGrowth = 64;
constexpr std::size_t kProbeUnits = 1024;
constexpr double kResultBudget = 1 << 20;

// What the records so far could do to the length of a text.
struct Growth {
  double dictionary = 1;
};

// What add_word and add_acronym store, told by the model's own classes.
bool IsWordKey(const std::u16string& word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char16_t c) {
    return model::IsLetter(c) || model::IsDigit(c);
  });
}

bool IsAcronymWord(const std::u16string& word) {
  const auto latin = [](char16_t c) { return c >= u'A' && c <= u'Z'; };
  const auto russian = [](char16_t c) { return (c >= 0x0410 && c <= 0x042F) || c == 0x0401; };
  return word.size() >= 2 && (std::all_of(word.begin(), word.end(), latin) ||
                              std::all_of(word.begin(), word.end(), russian));
}

// What add_file_extension, add_year_preposition and add_currency store.
bool IsExtensionKey(const std::u16string& key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char16_t c) {
    return (c < 0x80 && model::IsLetter(c)) || model::IsDigit(c);
  });
}

bool IsLetterWord(const std::u16string& word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), model::IsLetter);
}

bool IsCurrencySign(const std::u16string& sign) {
  static const std::u16string kWhiteSpace =
      u"\t\n\v\f\r \u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008"
      u"\u2009\u200A\u2028\u2029\u202F\u205F\u3000";
  return sign.size() == 1 && !model::IsLetter(sign[0]) && !model::IsDigit(sign[0]) &&
         kWhiteSpace.find(sign[0]) == std::u16string::npos;
}

// Splits [data, data + size) at every `mark`.
std::vector<std::pair<const std::uint8_t*, std::size_t>> SplitBytes(const std::uint8_t* data,
                                                                    std::size_t size,
                                                                    std::uint8_t mark) {
  std::vector<std::pair<const std::uint8_t*, std::size_t>> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= size; ++i) {
    if (i == size || data[i] == mark) {
      parts.emplace_back(data + start, i - start);
      start = i + 1;
    }
  }
  return parts;
}

int ParseCode(const std::u16string& field) {
  if (field.size() == 1) return static_cast<int>(field[0]);
  long long value = 0;
  std::size_t i = 0;
  const bool negative = !field.empty() && field[0] == u'-';
  if (negative) ++i;
  for (; i < field.size() && field[i] >= u'0' && field[i] <= u'9'; ++i) {
    value = value * 10 + (field[i] - u'0');
    if (value > (1LL << 40)) break;
  }
  if (negative) value = -value;
  return static_cast<int>(static_cast<std::uint32_t>(value));
}

// The options with a set and a get function of their own, by record tag.
struct OwnOption {
  std::uint8_t tag;
  void (*set)(tarnwick_helper_profile*, int);
  int (*get)(const tarnwick_helper_profile*);
  bool Profile::*member;
};

const OwnOption kOwnOptions[] = {
    {'A', tarnwick_helper_profile_set_spell_acronyms, tarnwick_helper_profile_get_spell_acronyms,
     &Profile::spell_acronyms},
    {'E', tarnwick_helper_profile_set_read_english, tarnwick_helper_profile_get_read_english,
     &Profile::read_english},
    {'N', tarnwick_helper_profile_set_split_code_names,
     tarnwick_helper_profile_get_split_code_names, &Profile::split_code_names},
    {'V', tarnwick_helper_profile_set_read_dotted_numbers,
     tarnwick_helper_profile_get_read_dotted_numbers, &Profile::read_dotted_numbers},
};

// Sets the option a record with `tag` names, if any, and checks that it alone
// changed; false for a tag of another record.
bool ApplyOwnOption(tarnwick_helper_profile* handle, std::uint8_t tag, const std::uint8_t* body,
                    std::size_t body_size) {
  for (const OwnOption& option : kOwnOptions) {
    if (option.tag != tag) continue;
    const int on = body_size == 0 ? 0 : static_cast<int>(body[0]) - '0';
    Profile expected = Contents(handle);
    expected.*option.member = on != 0;
    option.set(handle, on);
    FUZZ_CHECK(SameProfile(Contents(handle), expected));
    FUZZ_CHECK(option.get(handle) == (on != 0 ? 1 : 0));
    return true;
  }
  return false;
}

// Applies one record to the profile through the C functions, and checks that
// the record stored exactly what those functions promise.
void ApplyRecord(tarnwick_helper_profile* handle, const std::uint8_t* data, std::size_t size,
                 Growth& growth) {
  if (size == 0) return;
  bool null_first = false;
  if (data[0] == '!') {
    null_first = true;
    ++data;
    --size;
    if (size == 0) return;
  }
  const std::uint8_t tag = data[0];
  const std::uint8_t* body = data + 1;
  const std::size_t body_size = size - 1;

  if (tag == 'o') {
    int v[6] = {0, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < 6 && i < body_size; ++i) v[i] = static_cast<int>(body[i]) - '0';
    tarnwick_helper_profile_set_options(handle, static_cast<unsigned int>(v[0]), v[1], v[2], v[3],
                                        v[4], v[5]);
    const Profile p = Contents(handle);
    FUZZ_CHECK(p.spell_consonant_words == static_cast<std::uint32_t>(v[0]));
    FUZZ_CHECK(p.dictionary_first == (v[1] != 0) && p.use_dictionary == (v[2] != 0) &&
               p.read_text_symbols == (v[3] != 0) &&
               p.join_prepositions_to_numbers == (v[4] != 0) &&
               p.join_postpositions_to_numbers == (v[5] != 0));
    return;
  }
  if (ApplyOwnOption(handle, tag, body, body_size)) return;
  if (tag == 'c') {
    tarnwick_helper_profile_clear(handle);
    FUZZ_CHECK(SameProfile(Contents(handle), Profile()));
    growth = Growth();
    return;
  }

  std::vector<std::u16string> fields;
  std::vector<std::u16string> fields_c;  // NUL-terminated copies for the calls
  for (const auto& part : SplitBytes(body, body_size, fuzz::kFieldEnd)) {
    fields.push_back(fuzz::DecodeUtf8(part.first, part.second).substr(0, kMaxField));
    fields_c.push_back(fuzz::WithNul(fields.back()));
  }
  // Field k as a C text (null when absent), and as the library stores it.
  auto arg = [&](std::size_t k) -> const char16_t* {
    if (k == 0 && null_first) return nullptr;
    return k < fields.size() ? fields_c[k].c_str() : nullptr;
  };
  auto stored = [&](std::size_t k) -> std::u16string {
    const char16_t* a = arg(k);
    return a == nullptr ? std::u16string() : std::u16string(a);
  };
  const bool key_usable = arg(0) != nullptr && arg(0)[0] != 0;

  auto add_pair = [&](std::vector<TextPair> Profile::*list, bool accepted,
                      void (*add)(tarnwick_helper_profile*, const tarnwick_helper_char*,
                                  const tarnwick_helper_char*)) {
    const std::size_t before =
        handle->shared.Inspect([&](const Profile& p) { return (p.*list).size(); });
    add(handle, arg(0), arg(1));
    handle->shared.Inspect([&](const Profile& p) {
      FUZZ_CHECK((p.*list).size() == before + (accepted ? 1 : 0));
      if (accepted) {
        FUZZ_CHECK((p.*list).back().key == stored(0) && (p.*list).back().value == stored(1));
      }
    });
  };
  auto add_word = [&](std::vector<std::u16string> Profile::*list,
                      void (*add)(tarnwick_helper_profile*, const tarnwick_helper_char*)) {
    const std::size_t before =
        handle->shared.Inspect([&](const Profile& p) { return (p.*list).size(); });
    add(handle, arg(0));
    handle->shared.Inspect([&](const Profile& p) {
      FUZZ_CHECK((p.*list).size() == before + (key_usable ? 1 : 0));
      if (key_usable) FUZZ_CHECK((p.*list).back() == stored(0));
    });
  };

  switch (tag) {
    case 'd':
      tarnwick_helper_profile_set_decimal_point(handle, arg(0));
      FUZZ_CHECK(Contents(handle).decimal_point == stored(0));
      break;
    case 'p':
      add_word(&Profile::prepositions, tarnwick_helper_profile_add_preposition);
      break;
    case 'q':
      add_word(&Profile::postpositions, tarnwick_helper_profile_add_postposition);
      break;
    case 'K': {
      if (body_size < 2) break;
      const std::size_t count = (body[0] * 16u + body[1] % 16u) % kMaxGenerated + 1;
      const auto parts = SplitBytes(body + 2, body_size - 2, fuzz::kFieldEnd);
      // A NUL would end the C text early; the stem and digits go without.
      const auto text_of = [](const std::pair<const std::uint8_t*, std::size_t>& part) {
        std::u16string text = fuzz::DecodeUtf8(part.first, part.second);
        text.erase(std::remove(text.begin(), text.end(), u'\0'), text.end());
        return text;
      };
      const std::u16string stem = text_of(parts[0]).substr(0, kMaxField);
      std::u16string digits = parts.size() > 1 ? text_of(parts[1]).substr(0, 8) : u"";
      if (digits.size() < 2) digits = u"ab";
      for (std::size_t i = 0; i < count; ++i) {
        std::u16string key = stem;
        for (std::size_t n = i + 1; n > 0; n /= digits.size()) key += digits[n % digits.size()];
        // No longer than the key less the guard spaces: the entries cannot
        // make a text grow.
        const std::u16string value = key.substr(0, key.size() >= 2 ? key.size() - 2 : 0);
        const std::size_t before =
            handle->shared.Inspect([](const Profile& p) { return p.dictionary.size(); });
        tarnwick_helper_profile_add_dictionary(handle, key.c_str(), value.c_str());
        handle->shared.Inspect([&](const Profile& p) {
          FUZZ_CHECK(p.dictionary.size() == before + 1 && p.dictionary.back().value == value);
        });
      }
      break;
    }
    case 'k': {
      if (key_usable) {
        // Each occurrence of the key (none overlap) becomes the value; the
        // text is framed by two spaces meanwhile.
        const double factor =
            static_cast<double>(stored(1).size() + 2) / static_cast<double>(stored(0).size());
        if (factor > 1 && growth.dictionary * factor > kMaxDictionaryGrowth) break;
        if (factor > 1) growth.dictionary *= factor;
      }
      add_pair(&Profile::dictionary, key_usable, tarnwick_helper_profile_add_dictionary);
      break;
    }
    case 'l':
      add_pair(&Profile::latin, key_usable, tarnwick_helper_profile_add_latin);
      break;
    case 's':
      add_pair(&Profile::single_latin, key_usable, tarnwick_helper_profile_add_single_latin);
      break;
    case 't':
      add_pair(&Profile::text_symbols, arg(0) != nullptr && stored(0).size() == 1,
               tarnwick_helper_profile_add_text_symbol);
      break;
    case 'w':
      add_pair(&Profile::words, arg(0) != nullptr && IsWordKey(stored(0)),
               tarnwick_helper_profile_add_word);
      break;
    case 'x':
      add_pair(&Profile::file_extensions, IsExtensionKey(stored(0)),
               tarnwick_helper_profile_add_file_extension);
      break;
    case 'y':
      add_pair(&Profile::year_prepositions, IsLetterWord(stored(0)),
               tarnwick_helper_profile_add_year_preposition);
      break;
    case '$': {
      const bool accepted = IsCurrencySign(stored(0)) && !stored(1).empty() &&
                            !stored(2).empty() && !stored(3).empty();
      const std::size_t before =
          handle->shared.Inspect([](const Profile& p) { return p.currencies.size(); });
      tarnwick_helper_profile_add_currency(handle, arg(0), arg(1), arg(2), arg(3));
      handle->shared.Inspect([&](const Profile& p) {
        FUZZ_CHECK(p.currencies.size() == before + (accepted ? 1 : 0));
        if (accepted) {
          const CurrencyEntry& e = p.currencies.back();
          FUZZ_CHECK(e.sign == stored(0) && e.one == stored(1) && e.few == stored(2) &&
                     e.many == stored(3));
        }
      });
      break;
    }
    case 'a': {
      const bool accepted = arg(0) != nullptr && IsAcronymWord(stored(0));
      const bool spell = fields.size() < 2 || fields[1].empty() || fields[1][0] != u'0';
      const std::size_t before =
          handle->shared.Inspect([](const Profile& p) { return p.acronyms.size(); });
      tarnwick_helper_profile_add_acronym(handle, arg(0), spell ? 1 : 0);
      handle->shared.Inspect([&](const Profile& p) {
        FUZZ_CHECK(p.acronyms.size() == before + (accepted ? 1 : 0));
        if (accepted) FUZZ_CHECK(p.acronyms.back().word == stored(0) && p.acronyms.back().spell == spell);
      });
      break;
    }
    case 'u': {
      const int code = fields.empty() ? 0 : ParseCode(fields[0]);
      const std::size_t before =
          handle->shared.Inspect([](const Profile& p) { return p.unicode.size(); });
      tarnwick_helper_profile_add_unicode(handle, code, arg(1), arg(2));
      handle->shared.Inspect([&](const Profile& p) {
        FUZZ_CHECK(p.unicode.size() == before + (code > 0 ? 1 : 0));
        if (code > 0) {
          const UnicodeEntry& e = p.unicode.back();
          FUZZ_CHECK(e.code == static_cast<std::uint32_t>(code) && e.in_word == stored(1) &&
                     e.alone == stored(2));
        }
      });
      break;
    }
    default:
      break;
  }
}

// The single-character shortcut: a text of one unit with a usable reading is
// that reading, finished like any other result.
void CheckShortcut(const Profile& profile, const std::u16string& seen,
                   const std::u16string& result) {
  const std::u16string normalized = tarnwick_helper::NormalizeNumericSeparators(seen);
  if (normalized.size() != 1) return;
  for (const UnicodeEntry& e : profile.unicode) {
    if (e.code != normalized[0]) continue;
    const std::u16string& reading = e.alone.empty() ? e.in_word : e.alone;
    if (!reading.empty()) FUZZ_CHECK(result == model::PrepareTail(reading));
    return;
  }
}

// The compiled engine against the literal rules, in the dictionary's order
// (within guard spaces, as the stage hands the text over) and in
// transliteration's (longest keys first).
void CheckReplacementEngine(const Profile& profile, const std::u16string& seen) {
  const std::size_t entries = profile.dictionary.size() + profile.latin.size();
  if ((seen.size() + 2) * entries > kReferenceBudget) return;
  const std::u16string framed = u' ' + seen + u' ';
  FUZZ_CHECK(tarnwick_helper::ReplacementSet(profile.dictionary).Apply(framed) ==
             sequential::ReplaceInTurn(framed, profile.dictionary));
  std::vector<TextPair> latin = profile.latin;
  std::stable_sort(latin.begin(), latin.end(), [](const TextPair& a, const TextPair& b) {
    return a.key.size() > b.key.size();
  });
  FUZZ_CHECK(tarnwick_helper::ReplacementSet(latin).Apply(seen) ==
             sequential::ReplaceInTurn(seen, latin));
}

// Whether no entry of the profile can part a surrogate pair on its own: all
// its texts are well-formed and no single-unit key is a surrogate half.
bool KeepsPairsWhole(const Profile& p) {
  using tarnwick_testing::IsWellFormedUtf16;
  const auto pairs_ok = [](const std::vector<TextPair>& list) {
    for (const TextPair& pair : list) {
      if (!IsWellFormedUtf16(pair.key) || !IsWellFormedUtf16(pair.value)) return false;
    }
    return true;
  };
  const auto words_ok = [](const std::vector<std::u16string>& list) {
    for (const std::u16string& word : list) {
      if (!IsWellFormedUtf16(word)) return false;
    }
    return true;
  };
  for (const UnicodeEntry& e : p.unicode) {
    if ((e.code >= 0xD800 && e.code <= 0xDFFF) || !IsWellFormedUtf16(e.in_word) ||
        !IsWellFormedUtf16(e.alone)) {
      return false;
    }
  }
  for (const CurrencyEntry& e : p.currencies) {
    if (!words_ok({e.sign, e.one, e.few, e.many})) return false;
  }
  return IsWellFormedUtf16(p.decimal_point) && words_ok(p.prepositions) &&
         words_ok(p.postpositions) && pairs_ok(p.dictionary) && pairs_ok(p.latin) &&
         pairs_ok(p.single_latin) && pairs_ok(p.text_symbols) && pairs_ok(p.words) &&
         pairs_ok(p.file_extensions) && pairs_ok(p.year_prepositions);
}

// Settings that must not change the result: in single-character mode none of
// the options, nor the lists only whole texts use (words, acronyms, file
// extensions, currencies, year prepositions); otherwise where the dictionary runs while it is off, and
// which non-zero value switches consonant spelling on.
void CheckIrrelevantOptions(const Profile& profile, const std::u16string& seen, bool single,
                            const std::u16string& result, fuzz::Choices& choices) {
  Profile changed = profile;
  if (single) {
    changed.spell_consonant_words = profile.spell_consonant_words == 0 ? 1 : 0;
    changed.dictionary_first = !profile.dictionary_first;
    changed.use_dictionary = !profile.use_dictionary;
    changed.read_text_symbols = !profile.read_text_symbols;
    changed.join_prepositions_to_numbers = !profile.join_prepositions_to_numbers;
    changed.join_postpositions_to_numbers = !profile.join_postpositions_to_numbers;
    changed.spell_acronyms = !profile.spell_acronyms;
    changed.read_english = !profile.read_english;
    changed.split_code_names = !profile.split_code_names;
    changed.read_dotted_numbers = !profile.read_dotted_numbers;
    changed.words.clear();
    changed.acronyms.clear();
    changed.file_extensions.clear();
    changed.currencies.clear();
    changed.year_prepositions.clear();
  } else if (!profile.use_dictionary && choices.Next() % 2 == 0) {
    changed.dictionary_first = !profile.dictionary_first;
  } else if (profile.spell_consonant_words != 0) {
    changed.spell_consonant_words = profile.spell_consonant_words == 1 ? 0xFFFFFFFFu : 1;
  } else {
    return;
  }
  FUZZ_CHECK(tarnwick_helper::PrepareBeforeRulex(seen, changed, single) == result);
}

void CheckPrepare(tarnwick_helper_profile* handle, const std::u16string& text, bool single,
                  fuzz::Choices& choices) {
  const std::u16string c_text = fuzz::WithNul(text);
  const std::u16string seen = fuzz::CPart(text);
  const int flags[] = {1, -1, 7, INT_MIN};
  const int mode = single ? flags[choices.Next() % 4] : 0;

  const Profile before = Contents(handle);
  const std::u16string result = fuzz::CheckOutputProtocol(
      [&](char16_t* out, int capacity) {
        return tarnwick_helper_prepare(handle, c_text.c_str(), mode, out, capacity);
      },
      choices, seen.size() <= 64, seen.size());
  // Preparing only reads the profile.
  FUZZ_CHECK(SameProfile(Contents(handle), before));

  fuzz::CheckSanitized(result, 0);
  FUZZ_CHECK(result.find(u'\u0301') == std::u16string::npos);
  // No step parts the halves of a character beyond U+FFFF.
  if (tarnwick_testing::IsWellFormedUtf16(seen) && KeepsPairsWhole(before)) {
    FUZZ_CHECK(tarnwick_testing::IsWellFormedUtf16(result));
  }
  // A text that sanitizing and normalising empty gives the empty result.
  if (!result.empty()) FUZZ_CHECK(!tarnwick_helper::NormalizeNumericSeparators(seen).empty());
  if (single) CheckShortcut(before, seen, result);
  CheckReplacementEngine(before, seen);
  // The explained preparation gives the same text, and its changes replay.
  const tarnwick_helper::Explanation explanation =
      tarnwick_helper::PrepareExplained(seen, tarnwick_helper::WorkingProfile(before), mode != 0);
  FUZZ_CHECK(explanation.prepared == result);
  FUZZ_CHECK(tarnwick_testing::ReplayFault(seen, explanation).empty());
  // The C text ends at its first NUL.
  if (seen.size() < text.size() && seen.size() <= fuzz::kLongText) {
    FUZZ_CHECK(result == tarnwick_helper::PrepareBeforeRulex(seen, before, single));
  }
  if (seen.size() <= fuzz::kLongText) CheckIrrelevantOptions(before, seen, single, result, choices);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::Choices choices(data, size);
  const std::uint8_t mode = data[0];
  ++data;
  --size;

  ProfilePtr profile(tarnwick_helper_profile_create());
  FUZZ_CHECK(profile != nullptr);
  FUZZ_CHECK(SameProfile(Contents(profile.get()), Profile()));

  std::u16string text;
  const auto* end = static_cast<const std::uint8_t*>(std::memchr(data, fuzz::kProfileEnd, size));
  if (end == nullptr) {
    text = fuzz::TextFromBytes(data, size);
  } else {
    const std::size_t profile_size = static_cast<std::size_t>(end - data);
    Growth growth;
    const auto records = SplitBytes(data, profile_size, fuzz::kRecordEnd);
    for (std::size_t i = 0; i < records.size() && i < kMaxRecords; ++i) {
      ApplyRecord(profile.get(), records[i].first, records[i].second, growth);
    }
    text = fuzz::TextFromBytes(end + 1, size - profile_size - 1);
  }

  const bool single = (mode & 1) != 0;
  const bool both_modes = (mode & 2) != 0;
  if (text.size() > kProbeUnits) {
    const std::u16string probe = text.substr(0, kProbeUnits);
    double most = 0;
    for (bool m : {single, !single}) {
      if (m != single && !both_modes) continue;
      const double n = tarnwick_helper_prepare(profile.get(), probe.c_str(), m ? 1 : 0, nullptr, 0);
      if (n > most) most = n;
    }
    const double growth = most / static_cast<double>(kProbeUnits);
    if (growth > 1 && static_cast<double>(text.size()) * growth > kResultBudget) {
      text.resize(static_cast<std::size_t>(kResultBudget / growth));
    }
  }

  // Null arguments.
  {
    const std::u16string c_text = fuzz::WithNul(text);
    fuzz::CheckRefused([&](char16_t* out, int capacity) {
      return tarnwick_helper_prepare(nullptr, c_text.c_str(), 0, out, capacity);
    });
    fuzz::CheckRefused([&](char16_t* out, int capacity) {
      return tarnwick_helper_prepare(profile.get(), nullptr, 1, out, capacity);
    });
  }

  CheckPrepare(profile.get(), text, single, choices);
  // A long text is prepared in one mode only, to stay inside the time limit.
  if (both_modes && text.size() <= fuzz::kLongText)
    CheckPrepare(profile.get(), text, !single, choices);
  return 0;
}
