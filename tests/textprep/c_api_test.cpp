// The C entry points: null conventions and the output-buffer protocol.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "caller_buffer_checks.h"
#include "gtest_support.h"
#include "tarnwick_helper.h"

namespace {

using caller_buffer_checks::CheckOutputBuffer;
using caller_buffer_checks::CheckRefused;
using caller_buffer_checks::Fault;
using test_support::NoFault;

// Fills the output arrays before a call. It differs from all the ends and pauses expected here, so
// a slot that was written by mistake shows.
constexpr int kGuardInt = -12345;

using TextFunction = int (*)(const tarnwick_helper_char*, tarnwick_helper_char*, int);

// Turns a text function into a callable of buffer and capacity alone, the form the shared checker
// takes. The captures are references, which hold because the check finishes before this function
// returns.
Fault CheckProtocol(TextFunction fn, const std::u16string& text, const std::u16string& want) {
  return CheckOutputBuffer(
      [&](tarnwick_helper_char* out, int capacity) { return fn(text.c_str(), out, capacity); },
      want);
}

// The version the build was given, the header's macros and the function agree.
TEST(VersionC, FunctionHeaderAndBuildAgree) {
  const char* version = tarnwick_helper_version();
  ASSERT_NE(version, nullptr);
  EXPECT_STREQ(version, TARNWICK_EXPECTED_VERSION);
  EXPECT_STREQ(version, TARNWICK_HELPER_VERSION_STRING);
  EXPECT_EQ(std::string(version), std::to_string(TARNWICK_HELPER_VERSION_MAJOR) + "." +
                                      std::to_string(TARNWICK_HELPER_VERSION_MINOR) + "." +
                                      std::to_string(TARNWICK_HELPER_VERSION_PATCH));
  // Compares the pointers, not the characters, so a second copy with equal text would fail.
  EXPECT_EQ(tarnwick_helper_version(), version) << "not one static string";
}

TEST(OutputBufferProtocol, FinishAfterRulex) {
  // A plus inside a word stays and one at its end goes, the angle quotes become plain ones, and
  // the outer spaces are dropped.
  EXPECT_TRUE(NoFault(CheckProtocol(tarnwick_helper_finish_after_rulex,
                                    u" мол+око, дом+ \u00ABда\u00BB ", u"мол+око, дом \"да\"")));
  EXPECT_TRUE(NoFault(CheckProtocol(tarnwick_helper_finish_after_rulex, u"", u"")));
  EXPECT_TRUE(NoFault(CheckProtocol(tarnwick_helper_finish_after_rulex, u"<br>", u"")));
}

TEST(OutputBufferProtocol, NormalizeNumeric) {
  EXPECT_TRUE(NoFault(CheckProtocol(tarnwick_helper_normalize_numeric, u"с 10 : 30 до 12 \u2014 15",
                                    u"с 10:30 до 12-15")));
  EXPECT_TRUE(NoFault(CheckProtocol(tarnwick_helper_normalize_numeric, u"   ", u"")));
}

TEST(OutputBufferProtocol, Prepare) {
  tarnwick_helper_profile* profile = tarnwick_helper_profile_create();
  tarnwick_helper_profile_add_preposition(profile, u"в");
  const auto prepare = [&](const tarnwick_helper_profile* with, const std::u16string& text,
                           int single_character) {
    // The text is captured by value, so the callable owns its string and does not lean on the
    // temporary made from the literal.
    return [with, text, single_character](tarnwick_helper_char* out, int capacity) {
      return tarnwick_helper_prepare(with, text.c_str(), single_character, out, capacity);
    };
  };
  // One input shows several steps: the tags and outer spaces go, the listed "в" is joined to its
  // word by U+E000, and the combining accent becomes a plus.
  EXPECT_TRUE(NoFault(CheckOutputBuffer(prepare(profile, u" <i>в доме</i> молоко\u0301 ", 0),
                                        u"в\uE000доме молоко+")));
  EXPECT_TRUE(NoFault(CheckOutputBuffer(prepare(profile, u"кот", 1), u"ка о т")));
  EXPECT_TRUE(NoFault(CheckOutputBuffer(prepare(profile, u"<br>", 0), u"")));

  EXPECT_TRUE(NoFault(CheckRefused(prepare(nullptr, u"кот", 0))));
  const auto null_text = [&](tarnwick_helper_char* out, int capacity) {
    return tarnwick_helper_prepare(profile, nullptr, 0, out, capacity);
  };
  EXPECT_TRUE(NoFault(CheckRefused(null_text)));
  // The callables hold the raw pointer, so the profile may be destroyed only after the last check.
  tarnwick_helper_profile_destroy(profile);
}

TEST(OutputBufferProtocol, NullTextReturnsZeroAndWritesNothing) {
  for (TextFunction fn : {tarnwick_helper_finish_after_rulex, tarnwick_helper_normalize_numeric}) {
    EXPECT_TRUE(NoFault(CheckRefused(
        [fn](tarnwick_helper_char* out, int capacity) { return fn(nullptr, out, capacity); })));
  }
}

TEST(CTextInput, EndsAtTheFirstNul) {
  const char16_t text[] = u"10 : 30\0 : 40";
  char16_t out[32];
  // Six is the five units of "10:30" and the terminator; what follows the first NUL is not read as
  // text.
  EXPECT_EQ(tarnwick_helper_normalize_numeric(text, out, 32), 6);
  EXPECT_EQ(std::u16string(out), u"10:30");
  // The text ends after two units, so position 2 is already its end, not the colon behind the NUL.
  EXPECT_EQ(tarnwick_helper_is_core_numeric_separator(u"12\0:30", 2), 0);
}

// A position equal to the length, beyond it or below zero gives 0 instead of an error, and so does
// a null text. The colon counts only when digits touch it: position 2 in "12:30" does, position 3
// in "12 : 30" does not.
TEST(IsCoreNumericSeparatorC, NullConventionsAndBothForms) {
  EXPECT_EQ(tarnwick_helper_is_core_numeric_separator(u"12:30", 2), 1);
  EXPECT_EQ(tarnwick_helper_is_core_numeric_separator(u"12 : 30", 3), 0);
  EXPECT_EQ(tarnwick_helper_is_core_numeric_separator(u"12:30", 5), 0);
  EXPECT_EQ(tarnwick_helper_is_core_numeric_separator(u"12:30", INT_MAX), 0);
  EXPECT_EQ(tarnwick_helper_is_core_numeric_separator(u"12:30", -1), 0);
  EXPECT_EQ(tarnwick_helper_is_core_numeric_separator(nullptr, 0), 0);
  EXPECT_EQ(tarnwick_helper_is_core_numeric_separator_ex(u"3.14", 1, 0), 0);
  // Both 7 and -1 let the decimal mark count, so the last argument is read as zero or not zero.
  EXPECT_EQ(tarnwick_helper_is_core_numeric_separator_ex(u"3.14", 1, 7), 1);
  EXPECT_EQ(tarnwick_helper_is_core_numeric_separator_ex(u"3,14", 1, -1), 1);
  EXPECT_EQ(tarnwick_helper_is_core_numeric_separator_ex(u"3.14", -2, 1), 0);
  EXPECT_EQ(tarnwick_helper_is_core_numeric_separator_ex(nullptr, 1, 1), 0);
}

struct SplitResult {
  int count;
  std::vector<int> ends;
  std::vector<int> pauses;
};

// Both arrays have eight slots whatever capacity is passed, so a capacity below eight leaves room
// to see a write beyond it, and one above eight must not be used.
SplitResult Split(const char16_t* text, const char16_t* primary, int primary_pause,
                  const char16_t* secondary, int secondary_pause, int capacity,
                  bool null_ends = false, bool null_pauses = false) {
  SplitResult r{0, std::vector<int>(8, kGuardInt), std::vector<int>(8, kGuardInt)};
  r.count = tarnwick_helper_split_for_synthesis(
      text, primary, primary_pause, secondary, secondary_pause, 0,
      null_ends ? nullptr : r.ends.data(), null_pauses ? nullptr : r.pauses.data(), capacity);
  return r;
}

// Pads the expected values to the full eight slots, so comparing whole vectors also proves that
// the rest was left untouched: {7, 17} becomes 7, 17 and six guards.
std::vector<int> Guarded(std::vector<int> head) {
  head.resize(8, kGuardInt);
  return head;
}

TEST(SplitForSynthesisC, FillsEndsAndPausesUpToCapacity) {
  auto r = Split(u"Привет. Как дела?", u".?!", 400, nullptr, 0, 8);
  EXPECT_EQ(r.count, 2);
  // An end is the position just after its piece: "Привет." takes seven units, and the second piece
  // ends at the text's length, 17.
  EXPECT_EQ(r.ends, Guarded({7, 17}));
  EXPECT_EQ(r.pauses, Guarded({400, 400}));

  // The count is that of all pieces, three, even though capacity 1 lets only the first be written.
  r = Split(u"а. б. в", u".", 300, nullptr, 0, 1);
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(r.ends, Guarded({2}));
  EXPECT_EQ(r.pauses, Guarded({300}));

  // With no break marks given at all, the colon still cuts after position 3, with a pause of 0.
  r = Split(u"10:30", nullptr, 0, nullptr, 0, 8);
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(r.ends, Guarded({3, 5}));
  EXPECT_EQ(r.pauses, Guarded({0, 0}));
}

// The full count still comes back, so a caller can ask for it first and then size the arrays. One
// missing array is enough to keep the other unwritten.
TEST(SplitForSynthesisC, WritesNothingWithoutBothArraysOrCapacity) {
  for (auto [capacity, null_ends, null_pauses] :
       {std::tuple{0, false, false}, std::tuple{-3, false, false}, std::tuple{8, true, false},
        std::tuple{8, false, true}}) {
    const auto r = Split(u"а. б. в", u".", 300, nullptr, 0, capacity, null_ends, null_pauses);
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.ends, Guarded({}));
    EXPECT_EQ(r.pauses, Guarded({}));
  }
}

// The two vectors run in parallel, and the length of ends is also the expected return value.
struct KeepWordsCase {
  const char16_t* text;
  int accept_decimal_marks;
  std::vector<int> ends;
  std::vector<int> pauses;
};

// With the flag no cut falls before a letter or a digit, nor inside a
// notation; a break before a space or the end still cuts with its pause.
TEST(SplitForSynthesisC, TheFlaggedFormKeepsWordsWhole) {
  const KeepWordsCase cases[] = {
      {u"www.example.org. Да", 1, {16, 19}, {400, 0}},
      {u"file.txt, т.е. так", 1, {9, 14, 18}, {200, 400, 0}},
      {u"3.14 и 3,14 и 10:30", 1, {19}, {0}},
      {u"http://x.org/a?b=c! Да", 0, {19, 22}, {400, 0}},
      {u"Привет.Как дела? Да.", 0, {16, 20}, {400, 400}},
      {u"а...б...", 0, {2, 3, 6, 7, 8}, {400, 400, 400, 400, 400}},
      {u"", 0, {}, {}},
  };
  for (const auto& c : cases) {
    std::vector<int> ends(8, kGuardInt);
    std::vector<int> pauses(8, kGuardInt);
    const int count = tarnwick_helper_split_for_synthesis_ex(
        c.text, u".?!", 400, u",;:", 200, c.accept_decimal_marks, TARNWICK_HELPER_SPLIT_KEEP_WORDS,
        ends.data(), pauses.data(), 8);
    EXPECT_EQ(count, static_cast<int>(c.ends.size())) << int(&c - cases);
    EXPECT_EQ(ends, Guarded(c.ends)) << int(&c - cases);
    EXPECT_EQ(pauses, Guarded(c.pauses)) << int(&c - cases);
  }
  // Without the flag it is the plain function, whatever other bits say.
  std::vector<int> ends(8, kGuardInt);
  std::vector<int> pauses(8, kGuardInt);
  // The value 6 sets bits other than the keep-words one, so "10:30" is cut after its colon as in
  // the plain function.
  EXPECT_EQ(tarnwick_helper_split_for_synthesis_ex(u"10:30", nullptr, 0, nullptr, 0, 0, 6,
                                                   ends.data(), pauses.data(), 8),
            2);
  EXPECT_EQ(ends, Guarded({3, 5}));
  EXPECT_EQ(tarnwick_helper_split_for_synthesis_ex(nullptr, u".", 1, nullptr, 0, 0, 1,
                                                   ends.data(), pauses.data(), 8),
            0);
}

TEST(SplitForSynthesisC, NullAndEmptyTexts) {
  auto r = Split(nullptr, u".", 300, nullptr, 0, 8);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.ends, Guarded({}));
  r = Split(u"", u".", 300, nullptr, 0, 8);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.ends, Guarded({}));
}

// The traced form gives the same result and shows each step's text.
TEST(PrepareTraced, ReportsEveryStepAndTheSameResult) {
  tarnwick_helper_profile* profile = tarnwick_helper_profile_create();
  tarnwick_helper_profile_add_preposition(profile, u"в");
  using Steps = std::vector<std::pair<std::string, std::u16string>>;
  Steps steps;
  // A lambda without captures converts to the C callback type, so the list travels through the
  // context pointer. The step name and text are copied into owning strings, and nothing relies on
  // the pointers after the callback returns.
  const auto record = [](void* context, const char* step, const tarnwick_helper_char* text) {
    static_cast<Steps*>(context)->emplace_back(step, text);
  };
  const std::u16string text = u"в доме ФСБ";
  std::u16string traced(32, u'\0');
  const int size =
      tarnwick_helper_prepare_traced(profile, text.c_str(), 0, record, &steps, traced.data(), 32);
  // Stops here on 0, since taking one from it below would wrap to a huge size.
  ASSERT_GT(size, 0);
  // The size counts the terminator: 13 units of text give 14, and the string keeps 13.
  traced.resize(static_cast<std::size_t>(size) - 1);
  EXPECT_EQ(traced, u"в\uE000доме эфэсбэ");
  // A null buffer with capacity 0 asks only for the size, which must match that of the traced
  // call.
  EXPECT_EQ(size, tarnwick_helper_prepare(profile, text.c_str(), 0, nullptr, 0));
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front(), (Steps::value_type{"NormalizeNumericSeparators", text}));
  // Shows an intermediate state: "в" is already joined while "ФСБ" is not yet spelled out.
  EXPECT_NE(std::find(steps.begin(), steps.end(),
                      Steps::value_type{"JoinAdpositions", u"в\uE000доме ФСБ"}),
            steps.end());
  EXPECT_EQ(steps.back().second, traced);

  // The callback may be null too; the call then gives the same size without reporting steps.
  EXPECT_EQ(tarnwick_helper_prepare_traced(profile, text.c_str(), 0, nullptr, nullptr, nullptr, 0),
            size);
  EXPECT_EQ(tarnwick_helper_prepare_traced(nullptr, text.c_str(), 0, record, &steps, nullptr, 0),
            0);
  EXPECT_EQ(tarnwick_helper_prepare_traced(profile, nullptr, 0, record, &steps, nullptr, 0), 0);
  tarnwick_helper_profile_destroy(profile);
}

}  // namespace
