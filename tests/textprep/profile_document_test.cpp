// The profile loader through its C functions: the messages for bad
// documents, the strict flag, layering of documents, and the shipped default.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "caller_buffer_checks.h"
#include "gtest_support.h"
#include "profile/profile_document.h"
#include "profile_contents.h"
#include "tarnwick_helper.h"

namespace tarnwick_helper {
namespace {

using caller_buffer_checks::CheckOutputBuffer;
using caller_buffer_checks::Printable;
using test_support::NoFault;

// Lets `unique_ptr` free a profile through the library's own destroy function. A handle made from
// `tarnwick_helper_profile_create()` then releases its profile on any exit from a test, including
// the early return of a failed `ASSERT_*`.
struct ProfileDeleter {
  void operator()(tarnwick_helper_profile* p) const { tarnwick_helper_profile_destroy(p); }
};
using ProfileHandle = std::unique_ptr<tarnwick_helper_profile, ProfileDeleter>;

// Reads the profile's state back as a `Profile` returned by value. A result taken before a load
// therefore stays as it was and can be compared with one taken after it.
Profile Contents(const ProfileHandle& profile) { return tarnwick_testing::Contents(profile.get()); }

// What one load or check gave. `messages` holds the text without its terminator, and `Load` leaves
// it empty when the status is negative.
struct Loaded {
  int status;
  std::u16string messages;
};

// Loads `json` into `profile` with room for every message of these tests (a
// load cannot be repeated to learn their size).
Loaded Load(tarnwick_helper_profile* profile, const std::string& json, int strict) {
  // The room counts the terminator too, so 4095 units of text fit. A test whose messages are
  // longer has to bring its own buffer, as `ManyObjectsAndMembersLoadInOrder` does.
  constexpr int kRoom = 4096;
  std::u16string messages(kRoom, u'\0');
  // -7 is no possible size. If a load reports success without writing the size, the value stays
  // and the check for at least 1 below fails.
  int size = -7;
  const int status = tarnwick_helper_profile_load_json(profile, json.c_str(), strict,
                                                       messages.data(), kRoom, &size);
  // A negative status means the arguments were refused, and then the size is not written (see
  // `NullArgumentsAreRefused`). The size checks below would only add misleading failures.
  if (status < 0) return {status, u""};
  // The size includes the terminator, so a load without messages gives 1, not 0.
  EXPECT_GE(size, 1);
  EXPECT_LE(size, kRoom);
  // The `EXPECT_*` checks above do not stop the function, so the size may still be out of range
  // here. The clamp keeps the new length within 0 to 4095: a size of 1 gives an empty string, and
  // -7 is also taken as 1. A negative size cast unclamped to `size_t` would become a huge length.
  messages.resize(static_cast<std::size_t>(std::clamp(size, 1, kRoom)) - 1);
  return {status, messages};
}

// One row of the table below. `MessagesNameThePlaceOfEveryFault` runs it through both the load and
// the check, not strict, so a row has to give the same outcome in both.
struct DocumentCase {
  // Passed on as a NUL-terminated string. The row that needs U+0000 inside a key writes it as a
  // JSON escape in a raw literal, so that the parser produces the character and the C string does
  // not end early. The rows with a real line break or the byte 0xFF use ordinary literals, where
  // the C++ escape puts that byte into the document.
  const char* json;
  // One error outweighs any number of warnings: the `latin` row with an empty key and a number for
  // a value expects `TARNWICK_HELPER_LOAD_ERRORS`, though its messages hold one of each.
  int status;
  // The whole text, compared exactly, so the order of the messages counts as well as their
  // wording. Each message ends with a line break, the last one included; a sound document has the
  // empty string.
  const char16_t* messages;
};

// Documents with faults, and with entries the library would ignore.
const DocumentCase kDocuments[] = {
    {R"({})", TARNWICK_HELPER_LOAD_OK, u""},
    {R"({"dictionary": [["a"]]})", TARNWICK_HELPER_LOAD_ERRORS,
     u"error: dictionary[0]: expected [key, value]\n"},
    {R"({"dictionary": [["т.е.", "то есть"], ["x", "y"], ["z", "w"], ["", "x"]]})",
     TARNWICK_HELPER_LOAD_WARNINGS, u"warning: dictionary[3][0]: empty key\n"},
    {R"({"latin": [["", "x"], ["ab", 5]]})", TARNWICK_HELPER_LOAD_ERRORS,
     u"warning: latin[0][0]: empty key\nerror: latin[1][1]: expected a string\n"},
    {R"({"text_symbols": [["%%", "проценты"], ["", "x"], [" ", "пробел"]]})",
     TARNWICK_HELPER_LOAD_WARNINGS,
     u"warning: text_symbols[0][0]: \"%%\" is not one character\n"
     u"warning: text_symbols[1][0]: empty key\n"
     u"warning: text_symbols[2][0]: blank key\n"},
    {R"({"single_latin": [["ab", "эй би"], ["  ", "x"], [" c ", "си"]]})",
     TARNWICK_HELPER_LOAD_WARNINGS,
     u"warning: single_latin[0][0]: \"ab\" is not one character\n"
     u"warning: single_latin[1][0]: blank key\n"},
    {R"({"prepositions": ["в", "", "  "], "postpositions": [7]})", TARNWICK_HELPER_LOAD_ERRORS,
     u"warning: prepositions[1]: empty word\nwarning: prepositions[2]: blank word\n"
     u"error: postpositions[0]: expected a string\n"},
    {R"({"unicode": [{"code": "№", "in_word": "номер", "aloen": "знак номера"}]})",
     TARNWICK_HELPER_LOAD_ERRORS, u"error: unicode[0].aloen: unknown member\n"},
    {R"({"unicode": [{"code": 0}, {"code": 70000}, {"code": "ab"}, {"code": 1.5}, {"alone": "x"}, 5]})",
     TARNWICK_HELPER_LOAD_ERRORS,
     u"warning: unicode[0].code: 0 is not a positive code\n"
     u"warning: unicode[1].code: 70000 is beyond U+FFFF and never matches a unit of a text\n"
     u"warning: unicode[2].code: \"ab\" is not one character\n"
     u"error: unicode[3].code: expected a code from 1 to 65535 or a one-character string\n"
     u"error: unicode[4]: missing member \"code\"\n"
     u"error: unicode[5]: expected {\"code\": ..., \"in_word\": ..., \"alone\": ...}\n"},
    {R"({"unicode": [{"code": "№", "alone": "номер"}, {"code": 8470, "alone": "знак"}]})",
     TARNWICK_HELPER_LOAD_WARNINGS,
     u"warning: unicode[1].code: U+2116 is also unicode[0], whose reading this one replaces\n"},
    {R"({"dictionary": [["руб.", "рубля"], ["т.е.", "то есть"], ["РУБ.", "рублей"]],
        "latin": [["sh", "ш"], ["SH", "щ"]]})",
     TARNWICK_HELPER_LOAD_WARNINGS,
     u"warning: dictionary[2][0]: \"РУБ.\" is also dictionary[0], whose reading this one "
     u"replaces\n"
     u"warning: latin[1][0]: \"SH\" is also latin[0], whose reading this one replaces\n"},
    {R"({"single_latin": [["a", "эй"], ["b", "би"], [" A", "а"]], "text_symbols": [["%", "x"], ["%", "y"]]})",
     TARNWICK_HELPER_LOAD_WARNINGS,
     u"warning: single_latin[2][0]: \" A\" is also single_latin[0], whose reading this one "
     u"replaces\n"
     u"warning: text_symbols[1][0]: \"%\" is also text_symbols[0], whose reading this one "
     u"replaces\n"},
    {R"({"options": {"use_dictionary": "yes", "spell_consonant_words": -1, "frob": true}})",
     TARNWICK_HELPER_LOAD_ERRORS,
     u"error: options.use_dictionary: expected true, false or an integer\n"
     u"error: options.spell_consonant_words: expected true, false or an integer from 0 to "
     u"4294967295\n"
     u"error: options.frob: unknown member\n"},
    {R"({"options": [], "decimal_point": 1, "latin": {}, "unicode": "x"})",
     TARNWICK_HELPER_LOAD_ERRORS,
     u"error: options: expected an object\nerror: decimal_point: expected a string\n"
     u"error: latin: expected an array of [key, value] pairs\n"
     u"error: unicode: expected an array of entries\n"},
    {R"({"words": [["Chrome", "хром"], ["", "x"], ["e-mail", "имейл"], ["CHROME", "кром"],
                   ["caf\u00e9", "кафе"], ["Win10", "виндоус десять"]]})",
     TARNWICK_HELPER_LOAD_WARNINGS,
     u"warning: words[1][0]: empty key\n"
     u"warning: words[2][0]: \"e-mail\" holds a character that is neither a letter nor a digit, "
     u"so it never matches a whole word\n"
     u"warning: words[3][0]: \"CHROME\" is also words[0], whose reading this one replaces\n"
     u"warning: words[4][0]: \"café\" holds a character that is neither a letter nor a digit, "
     u"so it never matches a whole word\n"},
    {R"({"acronyms": [["НАТО", "read"], ["Nato", "spell"], ["U", "spell"], ["UФ", "read"],
                      ["НАТО", "spell"], ["ООН", "yes"], ["ООН"], 5]})",
     TARNWICK_HELPER_LOAD_ERRORS,
     u"warning: acronyms[1][0]: \"Nato\" is not a word of two or more capitals of one script "
     u"(Latin or Russian), so it never matches\n"
     u"warning: acronyms[2][0]: \"U\" is not a word of two or more capitals of one script "
     u"(Latin or Russian), so it never matches\n"
     u"warning: acronyms[3][0]: \"UФ\" is not a word of two or more capitals of one script "
     u"(Latin or Russian), so it never matches\n"
     u"warning: acronyms[4][0]: \"НАТО\" is also acronyms[0], whose reading this one replaces\n"
     u"error: acronyms[5][1]: expected \"spell\", \"read\" or null\n"
     u"error: acronyms[6]: expected [word, \"spell\" | \"read\"]\n"
     u"error: acronyms[7]: expected [word, \"spell\" | \"read\"]\n"},
    {R"({"options": {"spell_acronyms": "on"}, "words": {}, "acronyms": "x"})",
     TARNWICK_HELPER_LOAD_ERRORS,
     u"error: options.spell_acronyms: expected true, false or an integer\n"
     u"error: words: expected an array of [key, value] pairs\n"
     u"error: acronyms: expected an array of [word, \"spell\" | \"read\"] pairs\n"},
    {R"({"file_extensions": [["pdf", "пэ дэ эф"], ["", "x"], [".py", "пай"], ["PDF", "пдф"],
                             ["tar.gz", "x"], ["пдф", "x"], ["mp3", ""]],
        "year_prepositions": [["в", "году"], ["В", "x"], ["в 2019", "x"], ["", "x"], ["o'", "x"]]})",
     TARNWICK_HELPER_LOAD_WARNINGS,
     u"warning: file_extensions[1][0]: empty key\n"
     u"warning: file_extensions[2][0]: \".py\" holds a character that is neither a Latin letter "
     u"nor a digit, so it never matches a file extension\n"
     u"warning: file_extensions[3][0]: \"PDF\" is also file_extensions[0], whose reading this one "
     u"replaces\n"
     u"warning: file_extensions[4][0]: \"tar.gz\" holds a character that is neither a Latin "
     u"letter nor a digit, so it never matches a file extension\n"
     u"warning: file_extensions[5][0]: \"пдф\" holds a character that is neither a Latin letter "
     u"nor a digit, so it never matches a file extension\n"
     u"warning: year_prepositions[1][0]: \"В\" is also year_prepositions[0], whose reading this "
     u"one replaces\n"
     u"warning: year_prepositions[2][0]: \"в 2019\" holds a character that is not a letter, so it "
     u"never matches a preposition\n"
     u"warning: year_prepositions[3][0]: empty key\n"
     u"warning: year_prepositions[4][0]: \"o'\" holds a character that is not a letter, so it "
     u"never matches a preposition\n"},
    {R"({"currencies": [["$", "доллар", "доллара", "долларов"], ["", "a", "b", "c"],
                        ["US$", "a", "b", "c"], ["р", "рубль", "рубля", "рублей"], ["5", null],
                        [" ", "a", "b", "c"], ["\u00a0", null], ["€", "евро", "", "евро"],
                        ["$", "бакс", "бакса", "баксов"], ["%", "", "", "x"], ["р", "", "b", "c"]]})",
     TARNWICK_HELPER_LOAD_WARNINGS,
     u"warning: currencies[1][0]: empty key\n"
     u"warning: currencies[2][0]: \"US$\" is not one character\n"
     u"warning: currencies[3][0]: \"р\" is a letter or a digit, not a sign, so it never matches\n"
     u"warning: currencies[4][0]: \"5\" is a letter or a digit, not a sign, so it never matches\n"
     u"warning: currencies[5][0]: blank key\n"
     u"warning: currencies[6][0]: blank key\n"
     u"warning: currencies[7][2]: empty form\n"
     u"warning: currencies[8][0]: \"$\" is also currencies[0], whose reading this one replaces\n"
     u"warning: currencies[9][1]: empty form\nwarning: currencies[9][2]: empty form\n"
     u"warning: currencies[10][0]: \"р\" is a letter or a digit, not a sign, so it never matches\n"
     u"warning: currencies[10][1]: empty form\n"},
    {R"({"currencies": [["$", "доллар", "доллара"], ["$", "доллар"], "$", ["$", null, null, null],
                        [5, "a", "b", "c"], ["£", "фунт", 2, "фунтов"], ["$", "a", "b", "c", "d"]],
        "file_extensions": [["pdf", "пэ дэ эф", "first"], ["py"]],
        "year_prepositions": [["в", 1]]})",
     TARNWICK_HELPER_LOAD_ERRORS,
     u"error: currencies[0]: expected [sign, one, few, many]\n"
     u"error: currencies[1]: expected [sign, one, few, many]\n"
     u"error: currencies[2]: expected [sign, one, few, many]\n"
     u"error: currencies[3][1]: expected a string\nerror: currencies[3][2]: expected a string\n"
     u"error: currencies[3][3]: expected a string\n"
     u"error: currencies[4][0]: expected a string\n"
     u"error: currencies[5][2]: expected a string\n"
     u"error: currencies[6]: expected [sign, one, few, many]\n"
     u"error: file_extensions[0]: expected [key, value]\n"
     u"error: file_extensions[1]: expected [key, value]\n"
     u"error: year_prepositions[0][1]: expected a string\n"},
    {R"({"options": {"read_english": "yes", "split_code_names": [], "read_dotted_numbers": 1.5},
        "file_extensions": {}, "currencies": "$", "year_prepositions": 5})",
     TARNWICK_HELPER_LOAD_ERRORS,
     u"error: options.read_english: expected true, false or an integer\n"
     u"error: options.split_code_names: expected true, false or an integer\n"
     u"error: options.read_dotted_numbers: expected true, false or an integer\n"
     u"error: file_extensions: expected an array of [key, value] pairs\n"
     u"error: currencies: expected an array of [sign, one, few, many] entries\n"
     u"error: year_prepositions: expected an array of [key, value] pairs\n"},
    {R"({"prepositionz": []})", TARNWICK_HELPER_LOAD_ERRORS,
     u"error: prepositionz: unknown member\n"},
    {R"({"a\nb": 1, "options": {"": 1, "x y": 2}, "unicode": [{"code": 65, "\"": 3}]})",
     TARNWICK_HELPER_LOAD_ERRORS,
     u"error: \"a\\nb\": unknown member\nerror: options.\"\": unknown member\n"
     u"error: options.\"x y\": unknown member\nerror: unicode[0].\"\\\"\": unknown member\n"},
    {R"({"decimal_point": ",", "options": {}, "decimal_point": "."})",
     TARNWICK_HELPER_LOAD_WARNINGS,
     u"warning: decimal_point: repeated member; only the last one counts\n"},
    {R"({"unicode": [{"code": "x", "alone": "a", "alone": "b"}]})", TARNWICK_HELPER_LOAD_WARNINGS,
     u"warning: unicode[0].alone: repeated member; only the last one counts\n"},
    {R"({"options": {"use_dictionary": 1, "use_dictionary": 0}})", TARNWICK_HELPER_LOAD_WARNINGS,
     u"warning: options.use_dictionary: repeated member; only the last one counts\n"},
    // A member given twice in an object the reader never reads is no news:
    // the object is a fault of its own, or lost with a repeated member.
    {R"({"dictionary": [[{"a": 1, "a": 2}, "x"]], "zz": {"b": 1, "b": 2}})",
     TARNWICK_HELPER_LOAD_ERRORS,
     u"error: dictionary[0][0]: expected a string\nerror: zz: unknown member\n"},
    {R"({"latin": [[{"a": 1, "a": 2}, "x"]], "latin": []})", TARNWICK_HELPER_LOAD_WARNINGS,
     u"warning: latin: repeated member; only the last one counts\n"},
    // Messages follow the document's order of members, whatever their names.
    {R"({"unicode": [5, {"zz": 1, "code": 65, "aa": 2}], "options": {"zz": 1, "aa": 2},
        "b": 1, "a": 2})",
     TARNWICK_HELPER_LOAD_ERRORS,
     u"error: unicode[0]: expected {\"code\": ..., \"in_word\": ..., \"alone\": ...}\n"
     u"error: unicode[1].zz: unknown member\nerror: unicode[1].aa: unknown member\n"
     u"error: options.zz: unknown member\nerror: options.aa: unknown member\n"
     u"error: b: unknown member\nerror: a: unknown member\n"},
    {R"({"unicode": [{"code": 1, "q": 1}], "options": {"x": 1}, "b": 1,
        "unicode": [{"code": 66, "r": 1, "s": 2, "r": 3}], "options": {"y": 1}, "a": 1})",
     TARNWICK_HELPER_LOAD_ERRORS,
     u"warning: unicode: repeated member; only the last one counts\n"
     u"warning: unicode[0].r: repeated member; only the last one counts\n"
     u"warning: options: repeated member; only the last one counts\n"
     u"error: unicode[0].r: unknown member\nerror: unicode[0].s: unknown member\n"
     u"error: options.y: unknown member\nerror: b: unknown member\nerror: a: unknown member\n"},
    {R"({"dictionary": [["a\u0000b", "x"]]})", TARNWICK_HELPER_LOAD_ERRORS,
     u"error: dictionary[0][0]: contains U+0000\n"},
    {R"([1, 2])", TARNWICK_HELPER_LOAD_ERRORS, u"error: document: expected a JSON object\n"},
    {"", TARNWICK_HELPER_LOAD_ERRORS,
     u"error: line 1, column 1: not valid JSON: unexpected end of input; expected '[', '{', or a "
     u"literal\n"},
    {"{\"prepositions\": [\"в\",]}", TARNWICK_HELPER_LOAD_ERRORS,
     u"error: line 1, column 23: not valid JSON: unexpected ']'; expected '[', '{', or a "
     u"literal\n"},
    {"{\n  \"latin\": [\n    [\"a\" \"b\"]\n  ]\n}", TARNWICK_HELPER_LOAD_ERRORS,
     u"error: line 3, column 12: not valid JSON: unexpected string literal; expected ']'\n"},
    {"{\"decimal_point\": \"\xff\"}", TARNWICK_HELPER_LOAD_ERRORS,
     u"error: line 1, column 20: not valid JSON: invalid string: ill-formed UTF-8 byte; last "
     u"read: '\"<0xFF>'\n"},
    {R"({"options": {"use_dictionary": 1e999}})", TARNWICK_HELPER_LOAD_ERRORS,
     u"error: document: not valid JSON: number overflow parsing '1e999'\n"},
};

// The messages and status of the check alone.
Loaded Check(const std::string& json) {
  // A check changes no profile, so it can be run twice: first with no buffer to learn the size,
  // then with a buffer of just that size. `Load` cannot do this, because a load that succeeds
  // would apply its document a second time.
  int size = 0;
  tarnwick_helper_profile_check_json(json.c_str(), 0, nullptr, 0, &size);
  // At least one unit is kept for the terminator. The `max` also stops a zero or negative size
  // from becoming an empty buffer or, through the cast, an enormous one.
  std::u16string messages(static_cast<std::size_t>(std::max(size, 1)), u'\0');
  // `size` is both the capacity, passed by value, and the output, passed by address. The capacity
  // is copied before the function runs, so it is still the size from the first call when the
  // second one overwrites the variable.
  const int status =
      tarnwick_helper_profile_check_json(json.c_str(), 0, messages.data(), size, &size);
  // Drops the terminator, so the text compares equal to the literals of the table: a size of 1
  // leaves an empty string.
  messages.resize(static_cast<std::size_t>(std::max(size, 1)) - 1);
  return {status, messages};
}

// Some rows turn on how keys are compared. "№" and 8470 are the same code, U+2116, so the second
// is reported as a repeat. " A" repeats "a" because case and surrounding blanks do not count in
// `single_latin`, yet the message quotes the key as the document wrote it.
TEST(ProfileDocument, MessagesNameThePlaceOfEveryFault) {
  for (const DocumentCase& test : kDocuments) {
    // A new profile for each row, since documents that load would pile up their entries in a
    // shared one and the rows would no longer be independent.
    ProfileHandle profile(tarnwick_helper_profile_create());
    const Loaded loaded = Load(profile.get(), test.json, 0);
    // `EXPECT_EQ` rather than `ASSERT_EQ`, so one wrong row does not hide the rows after it. The
    // document is printed because the loop gives no other sign of which row failed.
    EXPECT_EQ(loaded.status, test.status) << test.json;
    // For broken JSON the column is that of the last character of the piece that does not fit,
    // counted in characters and not in bytes. In `{"prepositions": ["в",]}` the `]` is the 24th
    // byte, but "в" takes two bytes, so the message says column 23.
    EXPECT_EQ(loaded.messages, test.messages)
        << test.json << "\n gave " << Printable(loaded.messages);
    // The check alone gives the same, as no document here removes anything.
    const Loaded checked = Check(test.json);
    // `Check` uses a buffer of the exact size where `Load` uses a roomy one, so this comparison
    // also shows that the text does not depend on the spare room.
    EXPECT_EQ(checked.status, test.status) << test.json;
    EXPECT_EQ(checked.messages, test.messages) << test.json;
  }
}

// Members given again and again deep inside long names cost one message for
// the fault around them, not one per repeat with the whole path: the
// messages stay far shorter than the document.
TEST(ProfileDocument, RepeatsDeepInsideAFaultGiveOneMessage) {
  // Long enough that a message repeating the path for each repeated member could not go unnoticed:
  // 499 repeats below two such names would come to about two million units.
  const std::string name(2000, 'n');
  std::string repeats;
  // Builds `"k": 1,"k": 1,...` with 500 members. The first has no comma before it, so the string
  // can stand directly between braces.
  for (int i = 0; i < 500; ++i) repeats += std::string(i == 0 ? "" : ",") + "\"k\": 1";
  // The first case buries the repeats in 3000 nested arrays under an unknown member. The second
  // puts them two long names deep inside a `unicode` entry, where the outer name is already an
  // unknown member. In both the fault lies around the repeats, so they are not reported
  // themselves.
  const struct {
    std::string json;
    const char16_t* messages;
  } cases[] = {
      {"{\"x\": " + std::string(3000, '[') + "{" + repeats + "}" + std::string(3000, ']') + "}",
       u"error: x: unknown member\n"},
      {"{\"unicode\": [{\"code\": 65, \"" + name + "\": {\"" + name + "\": {" + repeats + "}}}]}",
       u"error: unicode[0].nnnn"},
  };
  for (const auto& test : cases) {
    ProfileHandle profile(tarnwick_helper_profile_create());
    const Loaded loaded = Load(profile.get(), test.json, 0);
    EXPECT_EQ(loaded.status, TARNWICK_HELPER_LOAD_ERRORS);
    // `rfind` with position 0 can match only at the start, so this asks whether the messages begin
    // with the expected text. For the first case that text is a whole message; for the second it
    // stops a few letters into the long name.
    EXPECT_EQ(loaded.messages.rfind(test.messages, 0), 0u) << Printable(loaded.messages);
    // The limit is 2 * 2000 + 100 = 4100 units. One message that gives the long name in full takes
    // 18 + 2000 + 17 = 2035 units and stays well below it, while a message for each repeat would
    // go far beyond it.
    EXPECT_LT(loaded.messages.size(), 2 * name.size() + 100) << Printable(loaded.messages);
  }
}

// A document of many objects and members loads whole and in order: every
// unicode entry, and an error for every unknown member, as given.
TEST(ProfileDocument, ManyObjectsAndMembersLoadInOrder) {
  constexpr int kCount = 3000;
  std::string entries;
  std::string members;
  std::u16string expected;
  // Codes and names both count down, so a loader that sorted either of them would give another
  // order than the document's and fail.
  for (int i = 1; i <= kCount; ++i) {
    // The codes run from 3000 down to 1. The `+ 1` keeps the last one from being 0, which would be
    // reported as not a positive code. The codes are distinct too, so no entry replaces another.
    // The parentheses make the right side a `std::string` first, as two character pointers cannot
    // be added.
    entries += (i > 1 ? "," : "") + ("{\"code\": " + std::to_string(kCount + 1 - i) + "}");
    // The names run from m2999 down to m0. Each begins with a comma because the document built
    // further down puts an `options` member in front of them.
    members += ",\"m" + std::to_string(kCount - i) + "\": 1";
    const std::string number = std::to_string(kCount - i);
    // The digits are ASCII, so copying them one by one into 16-bit units gives the same number as
    // UTF-16 text.
    expected += u"error: m" + std::u16string(number.begin(), number.end()) + u": unknown member\n";
  }
  ProfileHandle profile(tarnwick_helper_profile_create());
  // An entry with nothing but a code is accepted without a warning, so the entries need no
  // readings here.
  ASSERT_EQ(Load(profile.get(), "{\"unicode\": [" + entries + "]}", 0).status,
            TARNWICK_HELPER_LOAD_OK);
  const Profile loaded = Contents(profile);
  // Has to stop the test on failure, because the loop below indexes up to `kCount - 1`.
  ASSERT_EQ(loaded.unicode.size(), static_cast<std::size_t>(kCount));
  // Position 0 holds code 3000 and position 2999 holds code 1, the order in which the document
  // gave them.
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(loaded.unicode[static_cast<std::size_t>(i)].code,
              static_cast<std::uint32_t>(kCount - i));
  }
  // Gives `{"options": {},"m2999": 1,...,"m0": 1}`. The empty `options` is a sound first member
  // that the leading commas of the others can follow.
  const std::string document = "{\"options\": {}" + members + "}";
  // Sized from the expected text plus its terminator, and handed to the check directly. `Load`
  // would not do: the shortest message, for m0, has 26 units, so 3000 of them need at least 78000
  // units against its 4096.
  std::vector<char16_t> messages(expected.size() + 1);
  int size = 0;
  EXPECT_EQ(tarnwick_helper_profile_check_json(document.c_str(), 0, messages.data(),
                                               static_cast<int>(messages.size()), &size),
            TARNWICK_HELPER_LOAD_ERRORS);
  // Reads the buffer up to its first zero unit. The vector starts out zeroed, so a buffer that was
  // never written compares as an empty string and fails.
  EXPECT_EQ(std::u16string(messages.data()), expected);
}

// Strict: every warning is an error, and nothing is applied.
TEST(ProfileDocument, StrictTurnsWarningsIntoErrors) {
  ProfileHandle profile(tarnwick_helper_profile_create());
  // One sound member and one entry that gives a warning. The sound one shows whether anything was
  // applied, and the other decides the status.
  const char* json = R"({"prepositions": ["в"], "text_symbols": [["%%", "x"]]})";
  const Loaded loaded = Load(profile.get(), json, 1);
  EXPECT_EQ(loaded.status, TARNWICK_HELPER_LOAD_ERRORS);
  EXPECT_EQ(loaded.messages, u"error: text_symbols[0][0]: \"%%\" is not one character\n");
  // The list is sound on its own, yet strict mode turns the warning about `text_symbols` into an
  // error, and an error holds back the whole document.
  EXPECT_TRUE(Contents(profile).prepositions.empty());
  // The same document on the same profile, now not strict: the warning no longer blocks it. The
  // single "в" expected below also confirms that the strict load before it left nothing behind.
  EXPECT_EQ(Load(profile.get(), json, 0).status, TARNWICK_HELPER_LOAD_WARNINGS);
  EXPECT_EQ(Contents(profile).prepositions, std::vector<std::u16string>{u"в"});
}

// A document with an error changes nothing, even where its other members are
// sound; a document with warnings applies everything but the ignored entries.
TEST(ProfileDocument, ErrorsLeaveTheProfileUnchanged) {
  ProfileHandle profile(tarnwick_helper_profile_create());
  // Gives the profile contents of its own first, so that the failed load below has something it
  // could wrongly change or add to.
  ASSERT_EQ(Load(profile.get(), R"({"prepositions": ["к"], "decimal_point": "."})", 0).status,
            TARNWICK_HELPER_LOAD_OK);
  const Profile before = Contents(profile);
  // The unknown member `x` comes last, after two sound members. The loader must therefore know of
  // all errors before it applies anything; applying members while reading would already have added
  // "в" and switched off `use_dictionary`.
  EXPECT_EQ(Load(profile.get(),
                 R"({"prepositions": ["в"], "options": {"use_dictionary": false}, "x": 1})", 0)
                .status,
            TARNWICK_HELPER_LOAD_ERRORS);
  const Profile after = Contents(profile);
  EXPECT_EQ(after.prepositions, before.prepositions);
  // The rejected document asked for false, so true shows that the option kept the value of a new
  // profile.
  EXPECT_TRUE(after.use_dictionary);
  EXPECT_EQ(after.decimal_point, u".");

  // A warning drops only the entry it is about. The entry with the empty key is left out, and the
  // sound one moves from index 1 in the document to index 0 in the profile.
  EXPECT_EQ(Load(profile.get(), R"({"dictionary": [["", "x"], ["a", "b"]]})", 0).status,
            TARNWICK_HELPER_LOAD_WARNINGS);
  const Profile warned = Contents(profile);
  // Stops the test before the first element is read from a list that might be empty.
  ASSERT_EQ(warned.dictionary.size(), 1u);
  EXPECT_EQ(warned.dictionary[0].key, u"a");
}

// Lists are appended and only the options a document gives are set.
TEST(ProfileDocument, DocumentsLayer) {
  ProfileHandle profile(tarnwick_helper_profile_create());
  // The first layer sets options, a single value and two lists. The second layer names other
  // options and adds to one of the lists, so the checks below can tell kept, changed and appended
  // values apart.
  ASSERT_EQ(Load(profile.get(),
                 R"({"options": {"spell_consonant_words": 7, "read_text_symbols": true},
                     "decimal_point": ",", "prepositions": ["в"],
                     "unicode": [{"code": "№", "in_word": "номер"}]})",
                 0)
                .status,
            TARNWICK_HELPER_LOAD_OK);
  ASSERT_EQ(Load(profile.get(),
                 R"({"options": {"use_dictionary": 0}, "prepositions": ["на"],
                     "dictionary": [["т.е.", "то есть"]]})",
                 0)
                .status,
            TARNWICK_HELPER_LOAD_OK);
  const Profile p = Contents(profile);
  // The second document has an `options` object too but does not name this one, so 7 stays:
  // options are merged one by one, and the object is not replaced as a whole.
  EXPECT_EQ(p.spell_consonant_words, 7u);
  EXPECT_TRUE(p.read_text_symbols);
  // The document gave the integer 0, which counts as false for a boolean option.
  EXPECT_FALSE(p.use_dictionary);
  EXPECT_FALSE(p.dictionary_first);
  EXPECT_EQ(p.decimal_point, u",");
  // Appended in the order of loading. The extra parentheses are needed because the preprocessor
  // does not treat braces as grouping, so the comma between the two words would split the macro's
  // arguments.
  EXPECT_EQ(p.prepositions, (std::vector<std::u16string>{u"в", u"на"}));
  ASSERT_EQ(p.dictionary.size(), 1u);
  ASSERT_EQ(p.unicode.size(), 1u);
  // The document gave the code as the string "№"; the profile keeps its number, 0x2116, which is
  // 8470. That is why the next document can address the same entry by 8470.
  EXPECT_EQ(p.unicode[0].code, 0x2116u);
  EXPECT_EQ(p.unicode[0].in_word, u"номер");
  // A reading that the entry does not give is stored as an empty string.
  EXPECT_EQ(p.unicode[0].alone, u"");

  // An entry for a code or a key the profile already has takes the earlier
  // entry's place; that is what layering is for, so no warning.
  EXPECT_EQ(Load(profile.get(),
                 R"({"unicode": [{"code": 8470, "alone": "знак"}],
                     "dictionary": [["Т.Е.", "это"]], "single_latin": [["a", "а"]]})",
                 0)
                .status,
            TARNWICK_HELPER_LOAD_OK);
  const Profile overridden = Contents(profile);
  // Still one entry: the code 8470 matched the stored 0x2116 and was not appended beside it.
  ASSERT_EQ(overridden.unicode.size(), 1u);
  EXPECT_EQ(overridden.unicode[0].alone, u"знак");
  // Keys match without regard to case, so "Т.Е." found "т.е." and the list did not grow.
  ASSERT_EQ(overridden.dictionary.size(), 1u);
  EXPECT_EQ(overridden.dictionary[0].value, u"это");
}

// Words and acronyms layer like the other keyed lists: a later document's
// entry for a word takes the earlier entry's place, a new word is appended,
// and a null reading removes a word.
TEST(ProfileDocument, WordsAndAcronymsLayer) {
  ProfileHandle profile(tarnwick_helper_profile_create());
  ASSERT_EQ(Load(profile.get(),
                 R"({"options": {"spell_acronyms": true},
                     "words": [["chrome", "хром"], ["edge", "эдж"]],
                     "acronyms": [["НАТО", "read"], ["ОПЕК", "read"]]})",
                 0)
                .status,
            TARNWICK_HELPER_LOAD_OK);
  // Compares the messages and not just the status, so that replacing a word, adding one and
  // removing one with null are all shown to pass without a warning.
  EXPECT_EQ(Load(profile.get(),
                 R"({"words": [["Chrome", "кром"], ["google", "гугл"], ["EDGE", null]],
                     "acronyms": [["НАТО", "spell"], ["ООН", "spell"], ["ОПЕК", null]]})",
                 0)
                .messages,
            u"");
  const Profile p = Contents(profile);
  EXPECT_TRUE(p.spell_acronyms);
  // Two words, one added, one removed: 2 + 1 - 1 = 2. "EDGE" with null removed "edge" although the
  // case differs.
  ASSERT_EQ(p.words.size(), 2u);
  // The replaced entry keeps its position but takes the later document's spelling of the key as
  // well as its reading, so "chrome" is now "Chrome".
  EXPECT_EQ(p.words[0].key, u"Chrome");
  EXPECT_EQ(p.words[0].value, u"кром");
  EXPECT_EQ(p.words[1].key, u"google");
  // The same sum as for the words: "НАТО" changed from read to spell in its place, "ОПЕК" went,
  // and "ООН" was appended.
  ASSERT_EQ(p.acronyms.size(), 2u);
  EXPECT_EQ(p.acronyms[0].word, u"НАТО");
  EXPECT_TRUE(p.acronyms[0].spell);
  EXPECT_EQ(p.acronyms[1].word, u"ООН");
  // Turns the option off with an integer, in a document that names nothing else.
  EXPECT_EQ(Load(profile.get(), R"({"options": {"spell_acronyms": 0}})", 0).status,
            TARNWICK_HELPER_LOAD_OK);
  EXPECT_FALSE(Contents(profile).spell_acronyms);
}

// Each boolean option is set by the documents that name it, and only by
// them: a later document that names another keeps it.
TEST(ProfileDocument, EachBooleanOptionIsSetOnlyWhereADocumentNamesIt) {
  // Ties each name used in a document to its field through a pointer to member, so one loop can
  // test them all. `use_dictionary` is not in the table because the loop uses it as the other
  // option, and `spell_consonant_words` is not because it holds a number.
  const struct {
    const char* name;
    bool Profile::*member;
  } options[] = {
      {"dictionary_first", &Profile::dictionary_first},
      {"read_text_symbols", &Profile::read_text_symbols},
      {"join_prepositions_to_numbers", &Profile::join_prepositions_to_numbers},
      {"join_postpositions_to_numbers", &Profile::join_postpositions_to_numbers},
      {"spell_acronyms", &Profile::spell_acronyms},
      {"read_english", &Profile::read_english},
      {"split_code_names", &Profile::split_code_names},
      {"read_dotted_numbers", &Profile::read_dotted_numbers},
  };
  for (const auto& option : options) {
    const std::string name = option.name;
    // A new profile for each option, because the comparison below is with a default `Profile` and
    // an option left over from the round before would break it.
    ProfileHandle profile(tarnwick_helper_profile_create());
    // The two raw literals around the name give, for example, `{"options": {"read_english":
    // true}}`.
    ASSERT_EQ(Load(profile.get(), R"({"options": {")" + name + R"(": true}})", 0).status,
              TARNWICK_HELPER_LOAD_OK);
    // Names a different option, so an `options` object that reset what it does not mention would
    // lose the value set just before.
    ASSERT_EQ(Load(profile.get(), R"({"options": {"use_dictionary": 0}})", 0).status,
              TARNWICK_HELPER_LOAD_OK);
    // The expectation is a default `Profile` with just two fields changed. Comparing against it
    // also catches a document name that sets a field other than its own.
    Profile expected;
    expected.use_dictionary = false;
    // The dot binds before `.*`, so this reads the pointer from `option` first and then sets the
    // field it points to in `expected`.
    expected.*option.member = true;
    EXPECT_TRUE(tarnwick_testing::SameProfile(Contents(profile), expected)) << name;
    // Also switches the option off, so that one which could only ever be turned on would fail.
    ASSERT_EQ(Load(profile.get(), R"({"options": {")" + name + R"(": 0}})", 0).status,
              TARNWICK_HELPER_LOAD_OK);
    EXPECT_FALSE(Contents(profile).*option.member) << name;
  }
}

// A prepared text changes with a loaded document: the compiled form is
// dropped.
TEST(ProfileDocument, PreparationSeesALoadedDocument) {
  ProfileHandle profile(tarnwick_helper_profile_create());
  // Works on the same profile for each call, which is what lets the test see a change. The
  // returned size counts the terminator, so one unit is cut off; a size of zero or less gives an
  // empty string.
  const auto prepare = [&](const std::u16string& text) {
    std::u16string out(64, u'\0');
    const int size = tarnwick_helper_prepare(profile.get(), text.c_str(), 0, out.data(), 64);
    out.resize(static_cast<std::size_t>(size > 0 ? size - 1 : 0));
    return out;
  };
  // This call has to come before the load. It makes the profile build its compiled form, and only
  // then can the second call show that a load drops it. Without the preposition list, the single
  // letter is read by its name, "вэ".
  EXPECT_EQ(prepare(u"в доме"), u"вэ доме");
  ASSERT_EQ(Load(profile.get(), R"({"prepositions": ["в"]})", 0).status, TARNWICK_HELPER_LOAD_OK);
  // With "в" now a preposition it is no longer read as a letter, and U+E000 takes the place of the
  // space to join it to the next word.
  EXPECT_EQ(prepare(u"в доме"), u"в\uE000доме");
}

TEST(ProfileDocument, MessagesFollowTheOutputBufferProtocol) {
  const char* json = R"({"dictionary": [["", "x"]], "latin": [["", "y"]]})";
  // The function returns a status, while the buffer check wants the size, so the lambda passes on
  // what was written to `size`. Running the check with many capacities is harmless, as it has no
  // profile to change.
  EXPECT_TRUE(NoFault(CheckOutputBuffer(
      [&](tarnwick_helper_char* out, int capacity) {
        int size = 0;
        tarnwick_helper_profile_check_json(json, 0, out, capacity, &size);
        return size;
      },
      u"warning: dictionary[0][0]: empty key\nwarning: latin[0][0]: empty key\n")));
  // A load with an error applies nothing, so it can be repeated as often as
  // the protocol is checked.
  ProfileHandle profile(tarnwick_helper_profile_create());
  // Gives a warning and an error, so the expected text covers both kinds in one buffer. The error
  // is what makes the load repeatable, so this document must keep it.
  const char* faulty = R"({"dictionary": [["", "x"]], "latin": 5})";
  EXPECT_TRUE(NoFault(CheckOutputBuffer(
      [&](tarnwick_helper_char* out, int capacity) {
        int size = 0;
        tarnwick_helper_profile_load_json(profile.get(), faulty, 0, out, capacity, &size);
        return size;
      },
      u"warning: dictionary[0][0]: empty key\n"
      u"error: latin: expected an array of [key, value] pairs\n")));
  // The loads above ran against one profile, and none of them may have left an entry in it.
  EXPECT_TRUE(Contents(profile).dictionary.empty());
  int size = -7;
  // Without a buffer and with capacity 0 the call still succeeds and reports the size needed,
  // which here is 1 for the terminator alone.
  EXPECT_EQ(tarnwick_helper_profile_check_json("{}", 0, nullptr, 0, &size), 0);
  EXPECT_EQ(size, 1);
}

// Covers the arguments that must not be null: the profile and the document. A null message buffer
// is allowed, as other tests here use it to ask for the size.
TEST(ProfileDocument, NullArgumentsAreRefused) {
  ProfileHandle profile(tarnwick_helper_profile_create());
  int size = -7;
  EXPECT_EQ(tarnwick_helper_profile_load_json(nullptr, "{}", 0, nullptr, 0, &size), -1);
  EXPECT_EQ(tarnwick_helper_profile_load_json(profile.get(), nullptr, 0, nullptr, 0, &size), -1);
  EXPECT_EQ(tarnwick_helper_profile_check_json(nullptr, 0, nullptr, 0, &size), -1);
  // One check serves all three calls above: -7 is still there, so none of the refusals wrote to
  // the output.
  EXPECT_EQ(size, -7);
  EXPECT_EQ(tarnwick_helper_profile_load_default(nullptr), -1);
}

// The shipped default is compiled in, loads cleanly even when strict, and
// layers under a user's document.
TEST(ProfileDocument, DefaultProfile) {
  // Null for both the buffer and the size is accepted when only the status matters. Strict is set,
  // so a single warning in the default would also fail here.
  EXPECT_EQ(tarnwick_helper_profile_check_json(kDefaultProfileJson, 1, nullptr, 0, nullptr),
            TARNWICK_HELPER_LOAD_OK);
  ProfileHandle profile(tarnwick_helper_profile_create());
  ASSERT_EQ(tarnwick_helper_profile_load_default(profile.get()), 0);
  const Profile p = Contents(profile);
  EXPECT_TRUE(p.dictionary_first);
  EXPECT_TRUE(p.read_text_symbols);
  EXPECT_EQ(p.decimal_point, u",");
  EXPECT_FALSE(p.latin.empty());
  // Remembers the count instead of naming a number, so entries can be added to the default without
  // touching this test.
  const std::size_t latin = p.latin.size();
  ASSERT_EQ(Load(profile.get(), R"({"dictionary": [["ООО", "о-о-о"]]})", 0).status,
            TARNWICK_HELPER_LOAD_OK);
  const Profile layered = Contents(profile);
  EXPECT_EQ(layered.latin.size(), latin);
  // A key new to the profile is appended and so comes last. If the default ever gained an entry
  // for "ООО", the load would replace that one in its place, and this line would have to look for
  // it there.
  EXPECT_EQ(layered.dictionary.back().key, u"ООО");
}

// The schema shipped beside the header names exactly the members the loader
// takes: a sample value for each of them loads cleanly, and every object of
// the format is closed to other members.
TEST(ProfileDocument, SchemaNamesTheMembersTheLoaderTakes) {
  // The path comes from a macro that the build has to define. The file must open before it is
  // parsed, because the parser throws on a stream it cannot read.
  std::ifstream file(TARNWICK_PROFILE_SCHEMA);
  ASSERT_TRUE(file) << TARNWICK_PROFILE_SCHEMA;
  const nlohmann::json schema = nlohmann::json::parse(file);
  // This and the next two are references into `schema`, which must outlive them. `at` throws on a
  // missing member, so a schema of another shape fails the test rather than being passed over.
  const nlohmann::json& members = schema.at("properties");
  const nlohmann::json& options = members.at("options").at("properties");
  const nlohmann::json& entry = members.at("unicode").at("items").at("properties");
  EXPECT_FALSE(schema.at("additionalProperties").get<bool>());
  EXPECT_FALSE(members.at("options").at("additionalProperties").get<bool>());
  EXPECT_FALSE(members.at("unicode").at("items").at("additionalProperties").get<bool>());

  // Gives a small value that loads without a warning even when strict. A member of a new shape
  // needs its own line here, or it falls through to the key and value pair at the end.
  const auto sample = [](const std::string& member) -> nlohmann::json {
    if (member == "options") return nlohmann::json::object();
    if (member == "decimal_point") return ",";
    if (member == "prepositions" || member == "postpositions") return {"в"};
    if (member == "unicode") return nlohmann::json::array();
    // `json::array` is needed because the library would turn a plain list of pairs whose first
    // parts are strings into an object. The word needs two capitals of one script to pass without
    // a warning.
    if (member == "acronyms") return nlohmann::json::array({{"AB", "spell"}});
    // A sign and its three forms. The key must not be a letter or a digit, so the pair used for
    // the other lists would not do even with more forms.
    if (member == "currencies") return nlohmann::json::array({{"$", "a", "b", "c"}});
    // "a" suits the remaining lists at once: it is a single character, a Latin letter and a whole
    // word, so none of their key rules gives a warning.
    return nlohmann::json::array({{"a", "б"}});
  };
  std::size_t top = 0;
  for (const auto& [member, ignored] : members.items()) {
    const std::string json = nlohmann::json{{member, sample(member)}}.dump();
    // An unknown member is an error, so this fails for a name that the schema has and the loader
    // does not take. Strict also makes a poorly chosen sample fail.
    EXPECT_EQ(tarnwick_helper_profile_check_json(json.c_str(), 1, nullptr, 0, nullptr),
              TARNWICK_HELPER_LOAD_OK)
        << json;
    ++top;
  }
  // The loop tests only the names that the schema has, so it would not notice one that went
  // missing. The fixed count does, and it must be changed along with the format.
  EXPECT_EQ(top, 14u);
  for (const auto& [option, ignored] : options.items()) {
    // true is valid for every option, `spell_consonant_words` included, which takes true, false or
    // an integer, so no option needs a sample of its own.
    const std::string json = nlohmann::json{{"options", {{option, true}}}}.dump();
    EXPECT_EQ(tarnwick_helper_profile_check_json(json.c_str(), 1, nullptr, 0, nullptr),
              TARNWICK_HELPER_LOAD_OK)
        << json;
  }
  // The eight options in the table of `EachBooleanOptionIsSetOnlyWhereADocumentNamesIt`, plus
  // `use_dictionary` and `spell_consonant_words`.
  EXPECT_EQ(options.size(), 10u);
  // The members of an entry are tested together in one object and not one by one, because an entry
  // without `code` is an error by itself.
  nlohmann::json unicode_entry = nlohmann::json::object();
  for (const auto& [name, ignored] : entry.items()) {
    // "x" serves as a one-character code and as a reading, while `remove` gets a boolean. Both
    // arms are wrapped in `json` because the conditional needs them to have a common type.
    unicode_entry[name] = name == "remove" ? nlohmann::json(false) : nlohmann::json("x");
  }
  // The braces around `unicode_entry` make a list with one entry, as the loader expects an array
  // under `unicode`.
  const std::string json = nlohmann::json{{"unicode", {unicode_entry}}}.dump();
  EXPECT_EQ(tarnwick_helper_profile_check_json(json.c_str(), 1, nullptr, 0, nullptr),
            TARNWICK_HELPER_LOAD_OK)
      << json;
  // `code`, `in_word`, `alone` and `remove`. As with the counts above, this notices a member that
  // the loop could not miss by itself.
  EXPECT_EQ(entry.size(), 4u);
}

}  // namespace
}  // namespace tarnwick_helper
