// Layered profile documents through the C functions: a later layer's entry
// takes the place of an earlier entry with the same key in every keyed list,
// removes it or runs it first, and a named layer's notes say so.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "caller_buffer_checks.h"
#include "profile_contents.h"
#include "sequential_replacement.h"
#include "tarnwick_helper.h"

namespace tarnwick_helper {
namespace {

using caller_buffer_checks::Printable;

// Runs from unique_ptr, so the profile is destroyed on every way out of a test, including the
// early return of a failed ASSERT. The pointer never hands a null to its deleter.
struct ProfileDeleter {
  void operator()(tarnwick_helper_profile* p) const { tarnwick_helper_profile_destroy(p); }
};
using ProfileHandle = std::unique_ptr<tarnwick_helper_profile, ProfileDeleter>;

// What one load gave: the returned status, and the messages cut to their real length without the
// terminating null, so that they compare equal to a plain literal.
struct Loaded {
  int status;
  std::u16string messages;
};

// A load with room for every message of these tests; an empty `layer` loads
// through tarnwick_helper_profile_load_json.
Loaded Load(tarnwick_helper_profile* profile, const std::string& json, const std::string& layer,
            int strict = 0) {
  // Counted in char16_t units, not bytes, and with the terminating null included.
  constexpr int kRoom = 4096;
  std::u16string messages(kRoom, u'\0');
  // Starts at 1, the size of an empty text with its terminator. A refused call leaves the size
  // alone, so the messages then come out empty instead of as 4096 nulls.
  int size = 1;
  // The two functions must be told apart here because load_layer refuses an empty name with -1; a
  // load without a name has to go through load_json.
  const int status =
      layer.empty() ? tarnwick_helper_profile_load_json(profile, json.c_str(), strict,
                                                        messages.data(), kRoom, &size)
                    : tarnwick_helper_profile_load_layer(profile, json.c_str(), layer.c_str(),
                                                         strict, messages.data(), kRoom, &size);
  // The reported size counts the terminating null, so a size of 1 means no messages. The test
  // against 0 keeps a size of 0 or less from turning into a huge unsigned length.
  messages.resize(static_cast<std::size_t>(size > 0 ? size - 1 : 0));
  return {status, messages};
}

// A list of the profile as one line: "key=value|..." ("code:in_word/alone"
// for unicode, "sign=one/few/many" for currencies).
std::u16string Listed(const tarnwick_helper_profile* profile, const std::string& list) {
  // Entries are written in their stored order, so comparing the line checks positions as well as
  // keys and readings. Keys are not trimmed or folded, which lets a test see whose spelling was
  // kept, such as " B" instead of "b".
  const Profile p = tarnwick_testing::Contents(profile);
  std::u16string line;
  // The bar goes in front of every entry but the first, so an empty list gives an empty line and
  // there is no bar at the end.
  const auto add = [&](const std::u16string& entry) { line += (line.empty() ? u"" : u"|") + entry; };
  if (list == "unicode") {
    for (const UnicodeEntry& e : p.unicode) {
      // The cast keeps 16 bits of the code, which is enough for the signs used here, such as
      // U+2116. A reading that was not given shows as nothing, so an entry with just an alone
      // reading becomes "№:/номер".
      add(std::u16string(1, static_cast<char16_t>(e.code)) + u":" + e.in_word + u"/" + e.alone);
    }
    return line;
  }
  if (list == "currencies") {
    for (const CurrencyEntry& e : p.currencies) {
      add(e.sign + u"=" + e.one + u"/" + e.few + u"/" + e.many);
    }
    return line;
  }
  // Each branch names a member of p, so the reference binds without a copy and stays valid until
  // the function returns. A name that matches none of the others falls through to text_symbols, so
  // a misspelt list name in a test reads that list.
  const std::vector<TextPair>& pairs = list == "dictionary"          ? p.dictionary
                                       : list == "latin"             ? p.latin
                                       : list == "single_latin"      ? p.single_latin
                                       : list == "file_extensions"   ? p.file_extensions
                                       : list == "year_prepositions" ? p.year_prepositions
                                                                     : p.text_symbols;
  for (const TextPair& pair : pairs) add(pair.key + u"=" + pair.value);
  return line;
}

// The lines of `messages` that are not notes.
std::u16string WithoutNotes(const std::u16string& messages) {
  // Used on the expected messages of a named layer to get those of the same load without a name.
  // Warnings and errors stay in their order.
  std::u16string kept;
  for (std::size_t start = 0; start < messages.size();) {
    // One past the newline, so that a kept line keeps its newline and the next search starts on
    // the following line. Every message has to end with a newline for this scan to advance, as
    // those in the table do.
    const std::size_t end = messages.find(u'\n', start) + 1;
    // The 6 is the length of "note: ", and the comparison is made just at the start of a line, so
    // the same word further along in a message does not drop it.
    if (messages.compare(start, 6, u"note: ") != 0) kept += messages.substr(start, end - start);
    start = end;
  }
  return kept;
}

// The notes expected below name entries by their index here: "см." is dictionary[1] and "%" is
// text_symbols[0]. Reordering or inserting entries therefore changes the expected notes and
// contents of the cases. Each keyed list has at least two entries, so that a replacement in place
// can be told from one moved to an end.
const char kBase[] = R"({
  "dictionary": [["т.е.", "то есть"], ["см.", "смотри"], ["т.д.", "так далее"]],
  "latin": [["sh", "ш"], ["ch", "ч"]],
  "single_latin": [["a", "эй"], ["b", "би"]],
  "text_symbols": [["%", "процент"], ["&", "и"]],
  "unicode": [{"code": "№", "alone": "номер"}, {"code": "°", "alone": "градус"}],
  "file_extensions": [["pdf", "пэ дэ эф"], ["py", "пай"]],
  "year_prepositions": [["в", "году"], ["о", "годе"]],
  "currencies": [["$", "доллар", "доллара", "долларов"], ["€", "евро", "евро", "евро"]]})";

// One layer loaded over kBase, with what a single list holds afterwards. A layer may touch several
// lists, but just the one named in `list` is compared.
struct LayerCase {
  const char* layer;
  // One of the names that Listed knows.
  const char* list;
  const char16_t* contents;  // of `list` after the layer
  // Expected both with and without a layer name, since notes do not affect the status.
  int status;
  // The full text for a named layer, notes included, in the order in which the messages are given.
  // The test takes the notes out for the load without a name.
  const char16_t* messages;
};

// A replacing entry brings its own spelling of the key but stays at the old position: "СМ." lands
// on "см.", and 176 matches "°". New keys go to the end. In the case of x, см., X, СМ. the first
// "см." meets the base and gives a note, while "СМ." meets an entry of its own document and gives
// a warning; the list ends as т.е., СМ.=b, т.д., X=2. Cases with an error expect the list exactly
// as kBase left it.
const LayerCase kLayers[] = {
    // Each keyed list, its key compared as the list compares it.
    {R"({"dictionary": [["СМ.", "гляди"], ["и т.п.", "и тому подобное"]]})", "dictionary",
     u"т.е.=то есть|СМ.=гляди|т.д.=так далее|и т.п.=и тому подобное", TARNWICK_HELPER_LOAD_OK,
     u"note: dictionary[0] of layer.json replaces dictionary[1] of base.json\n"},
    {R"({"latin": [["Ch", "щ"]]})", "latin", u"sh=ш|Ch=щ", TARNWICK_HELPER_LOAD_OK,
     u"note: latin[0] of layer.json replaces latin[1] of base.json\n"},
    {R"({"single_latin": [[" B", "бэ"]]})", "single_latin", u"a=эй| B=бэ",
     TARNWICK_HELPER_LOAD_OK,
     u"note: single_latin[0] of layer.json replaces single_latin[1] of base.json\n"},
    {R"({"text_symbols": [["%", "проц"]]})", "text_symbols", u"%=проц|&=и",
     TARNWICK_HELPER_LOAD_OK,
     u"note: text_symbols[0] of layer.json replaces text_symbols[0] of base.json\n"},
    {R"({"unicode": [{"code": 176, "in_word": "градусов", "alone": "гр"}]})", "unicode",
     u"№:/номер|°:градусов/гр", TARNWICK_HELPER_LOAD_OK,
     u"note: unicode[0] of layer.json replaces unicode[1] of base.json\n"},
    {R"({"file_extensions": [["PY", "пи вай"], ["txt", "тэ икс тэ"]]})", "file_extensions",
     u"pdf=пэ дэ эф|PY=пи вай|txt=тэ икс тэ", TARNWICK_HELPER_LOAD_OK,
     u"note: file_extensions[0] of layer.json replaces file_extensions[1] of base.json\n"},
    {R"({"currencies": [["€", "евро", "евро", "евриков"], ["₽", "рубль", "рубля", "рублей"]]})",
     "currencies", u"$=доллар/доллара/долларов|€=евро/евро/евриков|₽=рубль/рубля/рублей",
     TARNWICK_HELPER_LOAD_OK,
     u"note: currencies[0] of layer.json replaces currencies[1] of base.json\n"},
    {R"({"year_prepositions": [["О", "годе"], ["в", null]]})", "year_prepositions", u"О=годе",
     TARNWICK_HELPER_LOAD_OK,
     u"note: year_prepositions[0] of layer.json replaces year_prepositions[1] of base.json\n"
     u"note: year_prepositions[1] of layer.json removes year_prepositions[0] of base.json\n"},
    // Removal.
    {R"({"currencies": [["$", null]]})", "currencies", u"€=евро/евро/евро",
     TARNWICK_HELPER_LOAD_OK,
     u"note: currencies[0] of layer.json removes currencies[0] of base.json\n"},
    {R"({"file_extensions": [["PDF", null]]})", "file_extensions", u"py=пай",
     TARNWICK_HELPER_LOAD_OK,
     u"note: file_extensions[0] of layer.json removes file_extensions[0] of base.json\n"},
    {R"({"currencies": [["£", null]], "file_extensions": [["doc", null]],
        "year_prepositions": [["к", null]]})",
     "currencies", u"$=доллар/доллара/долларов|€=евро/евро/евро", TARNWICK_HELPER_LOAD_WARNINGS,
     u"warning: currencies[0][0]: \"£\" has no earlier entry to remove\n"
     u"warning: file_extensions[0][0]: \"doc\" has no earlier entry to remove\n"
     u"warning: year_prepositions[0][0]: \"к\" has no earlier entry to remove\n"},
    {R"({"dictionary": [["см.", null]]})", "dictionary", u"т.е.=то есть|т.д.=так далее",
     TARNWICK_HELPER_LOAD_OK, u"note: dictionary[0] of layer.json removes dictionary[1] of base.json\n"},
    {R"({"unicode": [{"code": "№", "remove": true}, {"code": "§", "remove": false}]})", "unicode",
     u"°:/градус|§:/", TARNWICK_HELPER_LOAD_OK,
     u"note: unicode[0] of layer.json removes unicode[0] of base.json\n"},
    {R"({"latin": [["zh", null]]})", "latin", u"sh=ш|ch=ч", TARNWICK_HELPER_LOAD_WARNINGS,
     u"warning: latin[0][0]: \"zh\" has no earlier entry to remove\n"},
    // Run first: the document's run-first entries, in its order, then the rest.
    {R"({"dictionary": [["т.д.", "и так далее", "first"], ["и т.п.", "и тому подобное", "first"]]})",
     "dictionary", u"т.д.=и так далее|и т.п.=и тому подобное|т.е.=то есть|см.=смотри",
     TARNWICK_HELPER_LOAD_OK,
     u"note: dictionary[0] of layer.json replaces dictionary[2] of base.json and runs first\n"},
    // A key given twice in one document is still a warning; the later entry
    // takes the earlier one's place.
    {R"({"dictionary": [["x", "1"], ["см.", "a"], ["X", "2"], ["СМ.", "b"]]})", "dictionary",
     u"т.е.=то есть|СМ.=b|т.д.=так далее|X=2", TARNWICK_HELPER_LOAD_WARNINGS,
     u"note: dictionary[1] of layer.json replaces dictionary[1] of base.json\n"
     u"warning: dictionary[2][0]: \"X\" is also dictionary[0], whose reading this one replaces\n"
     u"warning: dictionary[3][0]: \"СМ.\" is also dictionary[1], whose reading this one "
     u"replaces\n"},
    {R"({"text_symbols": [["&", null], ["&", "энд"]]})", "text_symbols", u"%=процент|&=энд",
     TARNWICK_HELPER_LOAD_WARNINGS,
     u"note: text_symbols[0] of layer.json removes text_symbols[1] of base.json\n"
     u"warning: text_symbols[1][0]: \"&\" is also text_symbols[0], whose reading this one "
     u"replaces\n"},
    {R"({"unicode": [{"code": "№", "alone": "н"}, {"code": 8470, "remove": true}]})", "unicode",
     u"°:/градус", TARNWICK_HELPER_LOAD_WARNINGS,
     u"note: unicode[0] of layer.json replaces unicode[0] of base.json\n"
     u"warning: unicode[1].code: U+2116 is also unicode[0], whose entry this one removes\n"},
    {R"({"currencies": [["¥", "иена", "иены", "иен"], ["¥", null], ["$", "бакс", "бакса", "баксов"],
                        ["$", "доллар", "доллара", "долларов"]]})",
     "currencies", u"$=доллар/доллара/долларов|€=евро/евро/евро", TARNWICK_HELPER_LOAD_WARNINGS,
     u"warning: currencies[1][0]: \"¥\" is also currencies[0], whose entry this one removes\n"
     u"note: currencies[2] of layer.json replaces currencies[0] of base.json\n"
     u"warning: currencies[3][0]: \"$\" is also currencies[2], whose reading this one replaces\n"},
    // Faults of the new forms.
    {R"({"file_extensions": [["pdf", "пдф", "first"]]})", "file_extensions",
     u"pdf=пэ дэ эф|py=пай", TARNWICK_HELPER_LOAD_ERRORS,
     u"error: file_extensions[0]: expected [key, value]\n"},
    {R"({"latin": [["zh", "ж", "first"]]})", "latin", u"sh=ш|ch=ч", TARNWICK_HELPER_LOAD_ERRORS,
     u"error: latin[0]: expected [key, value]\n"},
    {R"({"dictionary": [["см.", null, "first"], ["т.е.", "то", "last"]]})", "dictionary",
     u"т.е.=то есть|см.=смотри|т.д.=так далее", TARNWICK_HELPER_LOAD_ERRORS,
     u"error: dictionary[0][2]: a removal has no place to run in\n"
     u"error: dictionary[1][2]: expected \"first\"\n"},
    {R"({"unicode": [{"code": "№", "remove": true, "alone": "x"}, {"code": "°", "remove": 1}]})",
     "unicode", u"№:/номер|°:/градус", TARNWICK_HELPER_LOAD_ERRORS,
     u"error: unicode[0]: a removal gives no reading\n"
     u"error: unicode[1].remove: expected true or false\n"},
};

// Runs every case twice, with both documents named and with neither, to show that naming a layer
// changes the messages and nothing else.
TEST(ProfileLayers, ALayerReplacesRemovesAndReordersEarlierEntries) {
  for (const LayerCase& test : kLayers) {
    for (const bool named : {true, false}) {
      // A fresh profile for each run, because a layer changes the profile it is loaded into and
      // the next case counts on kBase alone.
      ProfileHandle profile(tarnwick_helper_profile_create());
      // The base gets a name whenever the layer does, since the expected notes refer to entries
      // "of base.json". A base that fails to load ends the whole test, as no later comparison
      // would mean anything.
      ASSERT_EQ(Load(profile.get(), kBase, named ? "base.json" : "").status,
                TARNWICK_HELPER_LOAD_OK);
      const Loaded loaded = Load(profile.get(), test.layer, named ? "layer.json" : "");
      EXPECT_EQ(loaded.status, test.status) << test.layer;
      // Only a named layer gives notes; the profile is the same either way.
      const std::u16string expected = named ? test.messages : WithoutNotes(test.messages);
      EXPECT_EQ(loaded.messages, expected) << test.layer << "\n gave " << Printable(loaded.messages);
      // Checked after failed loads too, where it shows that a document with errors left the list
      // untouched.
      EXPECT_EQ(Listed(profile.get(), test.list), test.contents)
          << test.layer << "\n gave " << Printable(Listed(profile.get(), test.list));
    }
  }
}

// Notes are no warnings: a layer of overrides loads cleanly under strict,
// while a key given twice still fails it.
TEST(ProfileLayers, StrictCountsWarningsButNotNotes) {
  ProfileHandle profile(tarnwick_helper_profile_create());
  // Gives the strict load something to override: the default's dictionary has to hold "т.е." for
  // the note below to appear.
  ASSERT_EQ(tarnwick_helper_profile_load_default(profile.get()), 0);
  const Loaded overrides = Load(profile.get(), R"({"dictionary": [["т.е.", "то бишь"]]})", "my.json", 1);
  EXPECT_EQ(overrides.status, TARNWICK_HELPER_LOAD_OK);
  // rfind with position 0 can match just at the very start, so this is a test for a prefix. The
  // index within the default's dictionary is left out, so the default may gain or move entries
  // without breaking the test.
  EXPECT_EQ(overrides.messages.rfind(u"note: dictionary[0] of my.json replaces dictionary[", 0), 0u)
      << Printable(overrides.messages);
  // Entries from the default are named as "the default" in notes, not by a file name.
  EXPECT_NE(overrides.messages.find(u"] of the default\n"), std::u16string::npos);
  // Taken after the override, so that the comparison below also covers the entry the first layer
  // changed.
  const std::u16string before = Listed(profile.get(), "dictionary");
  // "a" and "A" are one key to the dictionary. Without strict this repeat would be a warning; with
  // it the load fails, and neither entry may reach the profile.
  EXPECT_EQ(Load(profile.get(), R"({"dictionary": [["a", "1"], ["A", "2"]]})", "my.json", 1).status,
            TARNWICK_HELPER_LOAD_ERRORS);
  EXPECT_EQ(Listed(profile.get(), "dictionary"), before);
}

// Each layer is named by the layers above it; entries added another way are
// named by their place in the profile, and clearing forgets every name.
TEST(ProfileLayers, NotesNameTheLayerAnEntryCameFrom) {
  ProfileHandle profile(tarnwick_helper_profile_create());
  ASSERT_EQ(Load(profile.get(), R"({"dictionary": [["a", "1"], ["b", "2"]]})", "one.json").status,
            TARNWICK_HELPER_LOAD_OK);
  // "c" is new and goes to the end, while "B" takes the place of "b" at position 1. From here on
  // that entry belongs to two.json as its dictionary[1], no longer to one.json. The profile now
  // reads a, B, c.
  ASSERT_EQ(Load(profile.get(), R"({"dictionary": [["c", "3"], ["B", "22"]]})", "two.json").status,
            TARNWICK_HELPER_LOAD_OK);
  // Comes from no document, so it has no layer to be named by; it stands at position 3 of the
  // profile.
  tarnwick_helper_profile_add_dictionary(profile.get(), u"d", u"4");
  // Each note gives the index within the document the entry last came from, which is why "b" is
  // dictionary[1] of two.json and "c" its dictionary[0]. "d" is named by its place, 3, although
  // the removal of "c" comes before it in the same document: places are those from before the
  // layer.
  EXPECT_EQ(Load(profile.get(),
                 R"({"dictionary": [["b", "x"], ["a", "y"], ["c", null], ["d", "z"]]})", "three.json")
                .messages,
            u"note: dictionary[0] of three.json replaces dictionary[1] of two.json\n"
            u"note: dictionary[1] of three.json replaces dictionary[0] of one.json\n"
            u"note: dictionary[2] of three.json removes dictionary[0] of two.json\n"
            u"note: dictionary[3] of three.json replaces dictionary[3] of the profile\n");
  // The layer lists "b" before "a", yet both keep their old positions; the order of a layer's
  // replacements does not reorder the list.
  EXPECT_EQ(Listed(profile.get(), "dictionary"), u"a=y|b=x|d=z");
  tarnwick_helper_profile_clear(profile.get());
  // Loaded without a name after the clear, so the note below can name the entry just by its place
  // in the profile. A name left over from one.json would show up there.
  ASSERT_EQ(Load(profile.get(), R"({"dictionary": [["a", "1"]]})", "").status,
            TARNWICK_HELPER_LOAD_OK);
  EXPECT_EQ(Load(profile.get(), R"({"dictionary": [["a", "2"]]})", "four.json").messages,
            u"note: dictionary[0] of four.json replaces dictionary[0] of the profile\n");
}

// A layer's name is a file's name, which may hold any byte: malformed bytes
// and control characters are shown as <0xNN>, so that a note stays one
// well-formed line.
TEST(ProfileLayers, ALayerNameIsShownOnOneLine) {
  // Pairs a name as its bytes with the text a note shows for it. Well-formed letters outside ASCII
  // and the slash pass unchanged. 0xFF and 0xC0 can occur nowhere in UTF-8, and each is shown by
  // itself; line feed, tab, carriage return and 0x7F are control characters.
  const struct {
    const char* layer;
    const char16_t* shown;
  } cases[] = {
      {"dir/профиль.json", u"dir/профиль.json"},
      {"a\xFF\xC0.json", u"a<0xFF><0xC0>.json"},
      {"two\nlines.json", u"two<0x0A>lines.json"},
      {"tab\t\r\x7F.json", u"tab<0x09><0x0D><0x7F>.json"},
  };
  for (const auto& test : cases) {
    ProfileHandle profile(tarnwick_helper_profile_create());
    // The name under test goes to the earlier layer. No note appears yet, as the key is new; the
    // name is shown when the next layer replaces the entry.
    ASSERT_EQ(Load(profile.get(), R"({"dictionary": [["a", "1"]]})", test.layer).status,
              TARNWICK_HELPER_LOAD_OK);
    const Loaded loaded = Load(profile.get(), R"({"dictionary": [["a", "2"]]})", "next.json");
    // The first literal is made a u16string so that the pieces can be joined with +. Comparing the
    // whole text also proves that the line feed inside a name did not split the note in two.
    EXPECT_EQ(loaded.messages, std::u16string(u"note: dictionary[0] of next.json replaces ") +
                                   u"dictionary[0] of " + test.shown + u"\n")
        << Printable(loaded.messages);
  }
}

// The add functions still append, so a key can have several entries: a
// layer replaces the one the list uses (the first, or in single_latin and
// text_symbols the last) and a removal drops them all.
TEST(ProfileLayers, ALayerMeetsEntriesTheAddFunctionsRepeated) {
  ProfileHandle profile(tarnwick_helper_profile_create());
  // These pairs share a key under each list's own comparison, "a" with "A" and "q" with "Q", and
  // both entries are stored. A layer document could not leave the profile in this state, since its
  // later entry would take the earlier one's place.
  tarnwick_helper_profile_add_dictionary(profile.get(), u"a", u"1");
  tarnwick_helper_profile_add_dictionary(profile.get(), u"A", u"2");
  tarnwick_helper_profile_add_single_latin(profile.get(), u"q", u"1");
  tarnwick_helper_profile_add_single_latin(profile.get(), u"Q", u"2");
  tarnwick_helper_profile_add_text_symbol(profile.get(), u"#", u"1");
  tarnwick_helper_profile_add_text_symbol(profile.get(), u"#", u"2");
  // A removal gives one note for each entry it drops, so the single "#" of the layer accounts for
  // two notes.
  ASSERT_EQ(Load(profile.get(),
                 R"({"dictionary": [["a", "3"]], "single_latin": [["q", "3"]],
                     "text_symbols": [["#", null]]})",
                 "layer.json")
                .messages,
            u"note: dictionary[0] of layer.json replaces dictionary[0] of the profile\n"
            u"note: single_latin[0] of layer.json replaces single_latin[1] of the profile\n"
            u"note: text_symbols[0] of layer.json removes text_symbols[0] of the profile\n"
            u"note: text_symbols[0] of layer.json removes text_symbols[1] of the profile\n");
  // The first entry is the one in use, so it is replaced, and the unused "A" stays behind it as it
  // was.
  EXPECT_EQ(Listed(profile.get(), "dictionary"), u"a=3|A=2");
  // Here the last entry counts, so position 1 is replaced and takes the layer's "q" in place of
  // "Q". Replacing position 0 would have changed nothing that is read.
  EXPECT_EQ(Listed(profile.get(), "single_latin"), u"q=1|q=3");
  EXPECT_EQ(Listed(profile.get(), "text_symbols"), u"");
}

// The check has no profile: it warns about a key given twice, but not about
// a removal that would find nothing, which depends on the profile.
TEST(ProfileLayers, TheCheckWarnsOnlyAboutTheDocument) {
  for (const char* removal :
       {R"({"dictionary": [["x", null]]})", R"({"file_extensions": [["x", null]]})",
        R"({"currencies": [["$", null]]})", R"({"year_prepositions": [["x", null]]})"}) {
    // Strict is on so that even a warning would turn the result into an error; getting OK proves
    // that nothing was reported. The null buffer, zero room and null size show that the status can
    // be asked for without the messages.
    EXPECT_EQ(tarnwick_helper_profile_check_json(removal, 1, nullptr, 0, nullptr),
              TARNWICK_HELPER_LOAD_OK)
        << removal;
  }
  // Strict is off here, so the repeat shows as a warning instead of failing the check. A removal
  // counts as a repeat of its key just as a reading does.
  EXPECT_EQ(tarnwick_helper_profile_check_json(R"({"latin": [["x", "1"], ["X", null]]})", 0,
                                               nullptr, 0, nullptr),
            TARNWICK_HELPER_LOAD_WARNINGS);
  // A negative value that no message size can equal, so a write by one of the refused calls below
  // would be noticed.
  int size = -7;
  // A null profile, a null name and an empty name are each refused with -1, before any status of
  // the document is given.
  EXPECT_EQ(tarnwick_helper_profile_load_layer(nullptr, "{}", "a", 0, nullptr, 0, &size), -1);
  ProfileHandle profile(tarnwick_helper_profile_create());
  EXPECT_EQ(tarnwick_helper_profile_load_layer(profile.get(), "{}", nullptr, 0, nullptr, 0, &size),
            -1);
  EXPECT_EQ(tarnwick_helper_profile_load_layer(profile.get(), "{}", "", 0, nullptr, 0, &size), -1);
  EXPECT_EQ(size, -7);
}

// The dictionary runs its entries in turn: a replaced entry keeps its turn,
// so the other entries keep their meaning, and a run-first entry runs before
// them. The preparation agrees with the rules applied one by one.
TEST(ProfileLayers, ReplacedEntriesKeepTheirTurn) {
  // Chosen so that the entries overlap: "ом" stands inside both "дом" and "ком", and so the order
  // in which the rules run decides the result.
  const std::u16string text = u"дом и ком";
  const char* base = R"({"dictionary": [["ом", "ум"], ["дом", "здание"], ["к", "г"]]})";
  struct Turn {
    const char* layer;
    const char16_t* dictionary;
  };
  // With each rule replacing its key wherever it stands, ignoring case, the first layer gives "дам
  // и гам", as "дом" is gone before its own rule runs. The second gives "жилище и гум", since
  // "дом" now runs first. The third gives "здание и гом".
  const Turn turns[] = {
      {R"({"dictionary": [["ОМ", "ам"]]})", u"ОМ=ам|дом=здание|к=г"},
      {R"({"dictionary": [["дом", "жилище", "first"]]})", u"дом=жилище|ом=ум|к=г"},
      {R"({"dictionary": [["ом", null]]})", u"дом=здание|к=г"},
  };
  std::vector<std::u16string> prepared;
  for (const Turn& turn : turns) {
    ProfileHandle profile(tarnwick_helper_profile_create());
    // Turns on use_dictionary alone of these six options, so that the others do not alter the text
    // beside the dictionary.
    tarnwick_helper_profile_set_options(profile.get(), 0, 0, 1, 0, 0, 0);
    ASSERT_EQ(Load(profile.get(), base, "base.json").status, TARNWICK_HELPER_LOAD_OK);
    ASSERT_EQ(Load(profile.get(), turn.layer, "layer.json").status, TARNWICK_HELPER_LOAD_OK);
    EXPECT_EQ(Listed(profile.get(), "dictionary"), turn.dictionary);
    std::u16string out(64, u'\0');
    // The returned size includes the terminating null, as with the messages of a load, so one unit
    // is taken off below and a result of 0 or less leaves an empty text.
    const int size = tarnwick_helper_prepare(profile.get(), text.c_str(), 0, out.data(), 64);
    out.resize(static_cast<std::size_t>(size > 0 ? size - 1 : 0));
    // The expected text is worked out from the list the profile really holds, so this checks how
    // the entries are run; the comparison of the list above checks what they are.
    EXPECT_EQ(out, sequential::ReplaceInTurn(text, tarnwick_testing::Contents(profile.get()).dictionary))
        << turn.layer;
    prepared.push_back(out);
  }
  // Each layer changes the text differently.
  EXPECT_NE(prepared[0], prepared[1]);
  EXPECT_NE(prepared[1], prepared[2]);
  EXPECT_NE(prepared[0], prepared[2]);
}

}  // namespace
}  // namespace tarnwick_helper
