// The explained preparation: which entry or rule made each change, the
// replay guarantee, the origin of every prepared unit, and the JSON the C
// interface returns.
#include "explanation/explanation.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "explanation/explanation_json.h"
#include "explanation_replay.h"
#include "pipeline/pipeline.h"
#include "profile/working_profile.h"
#include "tarnwick_helper.h"

namespace tarnwick_helper {
namespace {

// A rule cause becomes its bare name and a list cause becomes name[index], for example
// "unicode[1]". The expected strings in the tables below are compared with this text exactly, so a
// change of format here has to be made in every row too.
std::string Describe(const Cause& cause) {
  if (cause.list == CauseList::kRule) return std::string(RuleName(cause.rule));
  return std::string(ListName(cause.list)) + "[" + std::to_string(cause.index) + "]";
}

// Every cause of every change, as "Step: cause".
std::vector<std::string> CausesOf(const Explanation& explanation) {
  // Changes keep their order, and so do the causes within each change. A change with two causes
  // gives two strings that begin with the same step.
  std::vector<std::string> causes;
  for (const ExplainedChange& change : explanation.changes) {
    for (const Cause& cause : change.causes) {
      causes.push_back(std::string(change.step) + ": " + Describe(cause));
    }
  }
  return causes;
}

// Runs the explained and the plain preparation on one compiled profile, so a difference in the
// text can only come from the explaining path. It then has ReplayFault replay the changes over the
// input, where an empty string means no fault. The checks are EXPECT because the fatal ASSERT
// forms need a function that returns void.
Explanation ExplainChecked(const std::u16string& text, const Profile& profile, bool single) {
  const WorkingProfile compiled(profile);
  Explanation explanation = PrepareExplained(text, compiled, single);
  EXPECT_EQ(explanation.prepared, PrepareCompiled(text, compiled, single));
  EXPECT_EQ(tarnwick_testing::ReplayFault(text, explanation), "");
  return explanation;
}

// One row of the table below. The setup function edits a freshly made Profile, so a row states
// only the fields it depends on and leaves the others at their defaults.
struct CauseCase {
  std::function<void(Profile&)> setup;
  std::u16string text;
  bool single;
  std::string cause;  // "Step: list[index]" or "Step: rule"
};

// Each row pairs a small text with one cause that must be reported for it. Where a list has two
// entries, the one expected is usually the second, so an explanation that merely reported index 0
// would fail.
TEST(PrepareExplained, NamesTheEntryOrRuleOfEveryKind) {
  const std::vector<CauseCase> cases = {
      {[](Profile&) {}, u"дом<b>кот", false, "SanitizeInput: markup"},
      {[](Profile&) {}, u"дом\u200Bа", false, "SanitizeInput: invisible character"},
      {[](Profile&) {}, u"до\u0001ма", false, "SanitizeInput: control character"},
      {[](Profile&) {}, u"дом \t  кот", false, "SanitizeInput: whitespace"},
      {[](Profile&) {}, u"10 \u2013 20", false, "NormalizeNumericSeparators: numeric separator"},
      {[](Profile& p) {
         p.unicode = {{u'#', u"", u""}, {u'%', u"процент", u"процент"}};
       },
       u"5 %", false, "ApplyCharacterReadings: unicode[1]"},
      {[](Profile& p) {
         p.dictionary = {{u"x", u"y"}, {u"ооо", u"о о о"}};
       },
       u"фирма ооо", false, "ApplyDictionary: dictionary[1]"},
      {[](Profile& p) {
         // The second entry has spaces around it and is in capitals, yet it must be credited for
         // the lower-case "на" in the text. The cause gives the entry's place in the profile's
         // list as the user wrote it.
         p.prepositions = {u"в", u" НА "};
       },
       u"на столе", false, "JoinAdpositions: prepositions[1]"},
      {[](Profile& p) { p.postpositions = {u"же"}; }, u"он же", false,
       "JoinAdpositions: postpositions[0]"},
      {[](Profile& p) {
         // The key is a capital Q and the text has a small q, so the match must ignore case and
         // still report index 1.
         p.single_latin = {{u"z", u"зэт"}, {u"Q", u"кью"}};
       },
       u"дом q", false, "ReadIsolatedLetters: single_latin[1]"},
      {[](Profile&) {}, u"к дому", false, "ReadIsolatedLetters: default letter reading"},
      {[](Profile&) {}, u"мгц", false, "SpellConsonantWords: consonant-only word"},
      {[](Profile& p) {
         p.words = {{u"edge", u"эдж"}, {u"Chrome", u"хром"}};
       },
       u"в CHROME", false, "ApplyWordReadings: words[1]"},
      {[](Profile& p) { p.spell_acronyms = true; }, u"порт USB", false,
       "SpellAcronyms: acronym spelling"},
      {[](Profile& p) {
         // The cause wanted here is the listed entry, not the general "acronym spelling" rule that
         // the row above expects for a word in no list.
         p.acronyms = {{u"НАТО", false}, {u"ООН", true}};
       },
       u"в ООН", false, "SpellAcronyms: acronyms[1]"},
      {[](Profile& p) { p.decimal_point = u","; }, u"3,5", false,
       "ReadDecimalPoints: decimal point"},
      {[](Profile& p) {
         p.read_text_symbols = true;
         p.text_symbols = {{u"@", u"собака"}};
       },
       u"кот @ пёс", false, "ApplyTextSymbolReadings: text_symbols[0]"},
      {[](Profile& p) {
         // Same reading as the earlier "дом q" row but with spell_consonant_words at 0. The letter
         // must be credited to single_latin under either setting.
         p.spell_consonant_words = 0;
         p.single_latin = {{u"q", u"кью"}};
       },
       u"дом q", false, "ReadIsolatedLetters: single_latin[0]"},
      {[](Profile& p) {
         // Only "sh" occurs in "shum", since the text has no "a", so latin[1] is the one entry
         // that can be named.
         p.latin = {{u"a", u"а"}, {u"sh", u"ш"}};
       },
       u"shum", false, "TransliterateLatin: latin[1]"},
      {[](Profile&) {}, u"замо\u0301к", false, "ConvertStressMarks: stress mark"},
      {[](Profile&) {}, u"12", true, "SpellCharacters: character spelling"},
      {[](Profile& p) {
         // In single mode the letters of "qq" are read by SpellCharacters, while the same list is
         // credited to ReadIsolatedLetters in the rows that are not single.
         p.single_latin = {{u"q", u"кью"}};
       },
       u"qq", true, "SpellCharacters: single_latin[0]"},
      {[](Profile&) {}, u"кк", true, "SpellCharacters: default letter reading"},
      {[](Profile& p) {
         p.unicode = {{u'%', u"процент", u"знак процента"}};
       },
       u"%", true, "SingleCharacterReading: unicode[0]"},
      {[](Profile& p) {
         // Still single mode, but "1%" has two characters, so the sign is credited to
         // ApplyCharacterReadings and not to SingleCharacterReading as in the row before.
         p.unicode = {{u'%', u"процент", u""}};
       },
       u"1%", true, "ApplyCharacterReadings: unicode[0]"},
      {[](Profile& p) {
         p.currencies = {{u"€", u"евро", u"евро", u"евро"}, {u"$", u"доллар", u"доллара", u"долларов"}};
       },
       u"за $5", false, "ReadCurrencySigns: currencies[1]"},
      {[](Profile& p) {
         p.year_prepositions = {{u"с", u"года"}, {u"в", u"году"}};
       },
       u"в 2019 г.", false, "ReadYearPrepositions: year_prepositions[1]"},
      {[](Profile& p) {
         p.file_extensions = {{u"txt", u"тэ экс тэ"}, {u"py", u"пай"}};
       },
       u"main.py", false, "ReadFileExtensions: file_extensions[1]"},
      {[](Profile& p) { p.split_code_names = true; }, u"getName", false,
       "SplitCodeNames: name in code"},
      {[](Profile& p) { p.read_dotted_numbers = true; }, u"4.2.1", false,
       "ReadDottedNumbers: dotted number"},
      {[](Profile& p) { p.read_english = true; }, u"sunshine", false,
       "ReadEnglishWords: English dictionary"},
      {[](Profile& p) { p.read_english = true; }, u"zorbling", false,
       "ReadEnglishWords: English letter-to-sound rules"},
      {[](Profile& p) {
         // The latin list covers each letter of "ivan", yet the cause expected is the address word
         // rule and not one of those entries.
         p.read_english = true;
         p.latin = {{u"i", u"и"}, {u"v", u"в"}, {u"a", u"а"}, {u"n", u"н"}};
       },
       u"ivan@mail.ru", false, "TransliterateAddressWords: address word"},
  };
  // Every row gets a new Profile, so no setting leaks from one to the next. The cause need only be
  // among those found, because other steps may change the same text as well. Each row also passes
  // through the replay check in ExplainChecked.
  for (const CauseCase& c : cases) {
    Profile p;
    c.setup(p);
    const Explanation explanation = ExplainChecked(c.text, p, c.single);
    const std::vector<std::string> causes = CausesOf(explanation);
    EXPECT_NE(std::find(causes.begin(), causes.end(), c.cause), causes.end())
        << c.cause << " not among " << ::testing::PrintToString(causes);
  }
}

// A later entry that rewrites part of an earlier one's value makes one
// change with both causes, in order; a deletion between units a later key
// takes joins that key's change.
TEST(PrepareExplained, EntriesThatBuildOnEachOtherMakeOneChange) {
  struct Nested {
    std::vector<TextPair> dictionary;
    std::u16string text;
    std::u16string was;
    std::u16string now;
    std::vector<std::string> causes;
  };
  // In the first row "абв" becomes "эюв" by entry 0, then "юв" becomes "я", which leaves "эя". In
  // the second, deleting "ж" brings "а" and "б" together for entry 1, so the change spans all of
  // "ажб". In the third, entry 0 has already replaced both "аб", so entry 1 finds nothing and the
  // causes skip from 0 to 2.
  const std::vector<Nested> cases = {
      {{{u"аб", u"эю"}, {u"юв", u"я"}},
       u"х абв х",
       u"абв",
       u"эя",
       {"dictionary[0]", "dictionary[1]"}},
      {{{u"ж", u""}, {u"аб", u"я"}}, u"х ажб х", u"ажб", u"я", {"dictionary[0]", "dictionary[1]"}},
      {{{u"аб", u"э"}, {u"аб", u"ю"}, {u"э", u"ё"}},
       u"х аб аб х",
       u"аб",
       u"ё",
       {"dictionary[0]", "dictionary[2]"}},
  };
  for (const Nested& c : cases) {
    Profile p;
    p.spell_consonant_words = 0;
    p.dictionary = c.dictionary;
    const Explanation explanation = ExplainChecked(c.text, p, false);
    // This has to be fatal, since front() on an empty vector is undefined.
    ASSERT_FALSE(explanation.changes.empty());
    // Only the first change is examined, so a step that altered the text ahead of the dictionary
    // would fail the checks that follow.
    const ExplainedChange& change = explanation.changes.front();
    EXPECT_EQ(change.step, "ApplyDictionary");
    EXPECT_EQ(change.was, c.was);
    EXPECT_EQ(change.now, c.now);
    std::vector<std::string> causes;
    for (const Cause& cause : change.causes) causes.push_back(Describe(cause));
    EXPECT_EQ(causes, c.causes);
  }
}

// A key that takes the space the dictionary frames the text with is named
// for the text it changed, not for the frame.
TEST(PrepareExplained, AKeyAtTheEdgeIsNamedWithoutTheFrame) {
  Profile p;
  p.spell_consonant_words = 0;
  // The text starts directly with "и", so the key's leading space can match only the framing
  // space. The value's own leading space then stands in that place and is taken off with the
  // frame, which is why neither "was" nor "now" below begins with a space.
  p.dictionary = {{u" и т.д.", u" и так далее"}};
  const Explanation explanation = ExplainChecked(u"и т.д.", p, false);
  ASSERT_EQ(explanation.changes.size(), 1U);
  EXPECT_EQ(explanation.changes[0].was, u"и т.д.");
  EXPECT_EQ(explanation.changes[0].now, u"и так далее");
  ASSERT_EQ(explanation.changes[0].causes.size(), 1U);
  EXPECT_EQ(Describe(explanation.changes[0].causes[0]), "dictionary[0]");
}

TEST(PrepareExplained, EveryPreparedUnitComesFromItsSpanOfTheInput) {
  Profile p;
  p.dictionary = {{u"ооо", u"о о о"}};
  // The tags and the doubled space make input and prepared positions drift apart, so an origin
  // that was merely the unit's own index would be caught.
  const std::u16string text = u"<b>фирма</b> ооо  рога";
  const Explanation explanation = ExplainChecked(text, p, false);
  // Fatal because the unit numbers below rely on this exact text: "фирма" is 0 to 4, the value "о
  // о о" is 6 to 10 and "р" is 12.
  ASSERT_EQ(explanation.prepared, u"фирма о о о рога");
  // Spans are half-open and index the raw input, tags included.
  const auto origin_text = [&](std::size_t unit) {
    const Span span = explanation.origins[unit];
    return text.substr(span.begin, span.end - span.begin);
  };
  EXPECT_EQ(origin_text(0), u"ф");
  EXPECT_EQ(origin_text(4), u"а");
  // All five units of the value, its inner spaces too, share the whole key as their origin, as no
  // single letter of the key can be matched to one of them.
  for (std::size_t unit = 6; unit < 11; ++unit) EXPECT_EQ(origin_text(unit), u"ооо");
  EXPECT_EQ(origin_text(12), u"р");
}

// Random profiles over a small alphabet, so that entries overlap, nest and
// feed each other, in both modes.
TEST(PrepareExplained, ReplaysOnRandomProfilesAndTexts) {
  // The seed is fixed and the raw generator is used with a remainder, not a standard distribution
  // whose results vary between libraries, so a failing round can be repeated. Adding, removing or
  // moving a draw changes all the profiles and texts after it.
  std::mt19937 random(20261217);
  const std::u16string alphabet = u"абвгкс abАБAB<>\u0301.,1%-@";
  // The length runs from 0 to "most" inclusive, so empty keys, empty values and empty texts occur
  // too.
  const auto piece = [&](std::size_t most) {
    std::u16string text;
    const std::size_t length = random() % (most + 1);
    for (std::size_t i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
    return text;
  };
  for (int round = 0; round < 400; ++round) {
    Profile p;
    p.spell_consonant_words = random() % 2;
    p.dictionary_first = random() % 2 != 0;
    p.read_text_symbols = random() % 2 != 0;
    p.decimal_point = random() % 2 != 0 ? u"," : u"";
    // The remainder is drawn once, when the loop starts, and gives 0 to 5 entries. The braces fix
    // the order of the two draws, key before value.
    for (int i = random() % 6; i > 0; --i) p.dictionary.push_back({piece(3), piece(3)});
    for (int i = random() % 3; i > 0; --i) p.latin.push_back({piece(2), piece(2)});
    for (int i = random() % 2; i > 0; --i) p.single_latin.push_back({piece(1), piece(2)});
    for (int i = random() % 2; i > 0; --i) p.text_symbols.push_back({piece(1), piece(2)});
    for (int i = random() % 2; i > 0; --i) {
      p.unicode.push_back({alphabet[random() % alphabet.size()], piece(2), piece(2)});
    }
    if (random() % 2 != 0) p.prepositions = {u"в", u"аб"};
    p.spell_acronyms = random() % 2 != 0;
    if (random() % 2 != 0) p.words = {{u"ab", u"эй би"}, {u"гк", u"<1>"}};
    if (random() % 2 != 0) p.acronyms = {{u"AB", true}, {u"АБВ", false}};
    const std::u16string text = piece(40);
    // The returned explanation is dropped because the comparison and the replay happen inside
    // ExplainChecked. With 400 rounds and two modes that makes 800 checks.
    for (const bool single : {false, true}) ExplainChecked(text, p, single);
  }
}

// Expects well-formed UTF-8, as it reads the continuation bytes without checking them. The strings
// given to it come out of the JSON parser, which rejects malformed ones.
std::u16string Utf16(const std::string& utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    std::uint32_t code = byte;
    std::size_t length = 1;
    if (byte >= 0xF0) {
      code = byte & 0x07U;
      length = 4;
    } else if (byte >= 0xE0) {
      code = byte & 0x0FU;
      length = 3;
    } else if (byte >= 0xC0) {
      code = byte & 0x1FU;
      length = 2;
    }
    for (std::size_t k = 1; k < length; ++k) {
      // Each continuation byte adds six bits. For "о", stored as D0 BE, the first byte leaves
      // 0x10, and (0x10 << 6) | 0x3E gives 0x43E.
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3FU);
    }
    // Code points past 0xFFFF need two units. For 0x1F600 the remainder is 0xF600, which splits
    // into 0xD83D and 0xDE00.
    if (code >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
  return out;
}

// Encodes every unit by itself and does not join surrogate pairs, so it is meant for text without
// surrogates. A surrogate would come out as three bytes that the JSON parser refuses.
std::string Utf8(const std::u16string& text) {
  std::string out;
  for (const char16_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Calls the C function twice, first with no buffer to learn the size, then with a buffer of
// exactly that size. Both calls must return the same number.
nlohmann::json ExplainThroughC(const tarnwick_helper_profile* profile, const std::u16string& text) {
  const auto* c_text = reinterpret_cast<const tarnwick_helper_char*>(text.c_str());
  const int size = tarnwick_helper_prepare_explained(profile, c_text, 0, nullptr, 0);
  EXPECT_GT(size, 0);
  std::u16string json(static_cast<std::size_t>(size), u'\0');
  EXPECT_EQ(tarnwick_helper_prepare_explained(
                profile, c_text, 0, reinterpret_cast<tarnwick_helper_char*>(json.data()), size),
            size);
  // The reported size counts one unit beyond the document, the terminator, which is dropped so
  // that only JSON text is parsed.
  json.resize(static_cast<std::size_t>(size - 1));
  return nlohmann::json::parse(Utf8(json));
}

TEST(PrepareExplainedC, ReturnsTheDocumentWithEntriesKeysAndValues) {
  tarnwick_helper_profile* profile = tarnwick_helper_profile_create();
  const std::u16string key = u"ооо";
  const std::u16string value = u"о о о";
  tarnwick_helper_profile_add_dictionary(
      profile, reinterpret_cast<const tarnwick_helper_char*>(key.c_str()),
      reinterpret_cast<const tarnwick_helper_char*>(value.c_str()));
  const std::u16string text = u"фирма ооо";
  const nlohmann::json doc = ExplainThroughC(profile, text);
  EXPECT_EQ(Utf16(doc["prepared"].get<std::string>()), u"фирма о о о");
  ASSERT_EQ(doc["changes"].size(), 1U);
  const nlohmann::json& change = doc["changes"][0];
  EXPECT_EQ(change["step"], "ApplyDictionary");
  // Both ranges are half-open and count UTF-16 units. "фирма " takes units 0 to 5, so the key is
  // [6,9) in the input and its five-unit value is [6,11) in the prepared text.
  EXPECT_EQ(change["from"], nlohmann::json::parse("[6,9]"));
  EXPECT_EQ(change["to"], nlohmann::json::parse("[6,11]"));
  EXPECT_EQ(change["causes"][0]["list"], "dictionary");
  EXPECT_EQ(change["causes"][0]["index"], 0);
  EXPECT_EQ(Utf16(change["causes"][0]["key"].get<std::string>()), key);
  EXPECT_EQ(Utf16(change["causes"][0]["value"].get<std::string>()), value);
  // One origin for each prepared unit: 5 for the word, 1 for the space and 5 for the value.
  EXPECT_EQ(doc["origins"].size(), 11U);

  // An entry of a list of several readings names them all.
  tarnwick_helper_profile* priced = tarnwick_helper_profile_create();
  tarnwick_helper_profile_add_currency(priced, reinterpret_cast<const tarnwick_helper_char*>(u"$"),
                                       reinterpret_cast<const tarnwick_helper_char*>(u"доллар"),
                                       reinterpret_cast<const tarnwick_helper_char*>(u"доллара"),
                                       reinterpret_cast<const tarnwick_helper_char*>(u"долларов"));
  // This must stay a copy. The subscripts return references into the temporary document, which is
  // gone at the end of the statement.
  const nlohmann::json price = ExplainThroughC(priced, u"$5")["changes"][0]["causes"][0];
  EXPECT_EQ(price["list"], "currencies");
  EXPECT_EQ(Utf16(price["key"].get<std::string>()), u"$");
  // The three readings are joined with a comma and a space, in the order they were passed in.
  EXPECT_EQ(Utf16(price["value"].get<std::string>()), u"доллар, доллара, долларов");
  tarnwick_helper_profile_destroy(priced);

  // A lone surrogate is written escaped, as the JSON grammar allows.
  const std::u16string lone = u"д\xD800д";
  // The raw units are searched here without going through ExplainThroughC, because the parser
  // rejects an escaped surrogate that has no partner.
  std::u16string doc_units(256, u'\0');
  ASSERT_GT(tarnwick_helper_prepare_explained(
                profile, reinterpret_cast<const tarnwick_helper_char*>(lone.c_str()), 0,
                reinterpret_cast<tarnwick_helper_char*>(doc_units.data()), 256),
            0);
  EXPECT_NE(doc_units.find(u"\"prepared\":\"д\\ud800д\""), std::u16string::npos);
  // The unescaped unit must not appear anywhere in the document, not just in the prepared text.
  EXPECT_EQ(doc_units.find(u'\xD800'), std::u16string::npos);
  // A null profile gives 0, which cannot be mistaken for success, since even the size query for a
  // real document is above 0.
  EXPECT_EQ(
      tarnwick_helper_prepare_explained(
          nullptr, reinterpret_cast<const tarnwick_helper_char*>(text.c_str()), 0, nullptr, 0),
      0);
  tarnwick_helper_profile_destroy(profile);
}

}  // namespace
}  // namespace tarnwick_helper
