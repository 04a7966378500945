// The C entry points: null conventions and the output-buffer protocol.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "tarnwick_helper.h"

namespace {

constexpr char16_t kGuard = 0xBEEF;
constexpr int kGuardInt = -12345;

using TextFunction = int (*)(const tarnwick_helper_char*, tarnwick_helper_char*, int);
// One text-returning call with everything but the buffer bound.
using BufferCall = std::function<int(tarnwick_helper_char* out, int capacity)>;

struct BufferCase {
  const char* name;
  int capacity;  // passed to the call
  bool null_out;
};

// Runs `call` into a guard-filled buffer and checks that exactly the first
// min(capacity - 1, length) units and one NUL were written.
void CheckProtocol(const BufferCall& call, const std::u16string& want) {
  const int full = static_cast<int>(want.size()) + 1;
  const BufferCase cases[] = {
      {"null out", 50, true},  {"capacity 0", 0, false},       {"capacity 1", 1, false},
      {"negative", -5, false}, {"INT_MIN", INT_MIN, false},    {"short", 4, false},
      {"exact", full, false},  {"one short", full - 1, false}, {"large", full + 40, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char16_t> buffer(full + 48, kGuard);
    const int result = call(c.null_out ? nullptr : buffer.data(), c.capacity);
    EXPECT_EQ(result, full);
    std::size_t written = 0;
    if (!c.null_out && c.capacity > 0) {
      written = std::min<std::size_t>(c.capacity - 1, want.size());
      EXPECT_EQ(std::u16string(buffer.data(), written), want.substr(0, written));
      EXPECT_EQ(buffer[written], 0);
      ++written;
    }
    for (std::size_t i = written; i < buffer.size(); ++i) {
      ASSERT_EQ(buffer[i], kGuard) << "unit " << i << " was written";
    }
  }
}

void CheckProtocol(TextFunction fn, const std::u16string& text, const std::u16string& want) {
  CheckProtocol(
      [&](tarnwick_helper_char* out, int capacity) { return fn(text.c_str(), out, capacity); },
      want);
}

TEST(OutputBufferProtocol, FinishAfterRulex) {
  CheckProtocol(tarnwick_helper_finish_after_rulex, u" мол+око, дом+ \u00ABда\u00BB ",
                u"мол+око, дом \"да\"");
  CheckProtocol(tarnwick_helper_finish_after_rulex, u"", u"");
  CheckProtocol(tarnwick_helper_finish_after_rulex, u"<br>", u"");
}

TEST(OutputBufferProtocol, NormalizeNumeric) {
  CheckProtocol(tarnwick_helper_normalize_numeric, u"с 10 : 30 до 12 \u2014 15",
                u"с 10:30 до 12-15");
  CheckProtocol(tarnwick_helper_normalize_numeric, u"   ", u"");
}

TEST(OutputBufferProtocol, Prepare) {
  tarnwick_helper_profile* profile = tarnwick_helper_profile_create();
  tarnwick_helper_profile_add_preposition(profile, u"в");
  const auto prepare = [&](const std::u16string& text, int single_character) {
    return [&, text, single_character](tarnwick_helper_char* out, int capacity) {
      return tarnwick_helper_prepare(profile, text.c_str(), single_character, out, capacity);
    };
  };
  CheckProtocol(prepare(u" <i>в доме</i> молоко\u0301 ", 0), u"в\uE000доме молоко+");
  CheckProtocol(prepare(u"кот", 1), u"ка о т");
  CheckProtocol(prepare(u"<br>", 0), u"");

  std::vector<char16_t> buffer(8, kGuard);
  EXPECT_EQ(tarnwick_helper_prepare(nullptr, u"кот", 0, buffer.data(), 8), 0);
  EXPECT_EQ(tarnwick_helper_prepare(profile, nullptr, 0, buffer.data(), 8), 0);
  EXPECT_EQ(buffer, std::vector<char16_t>(8, kGuard));
  tarnwick_helper_profile_destroy(profile);
}

TEST(OutputBufferProtocol, NullTextReturnsZeroAndWritesNothing) {
  for (TextFunction fn : {tarnwick_helper_finish_after_rulex, tarnwick_helper_normalize_numeric}) {
    std::vector<char16_t> buffer(8, kGuard);
    EXPECT_EQ(fn(nullptr, buffer.data(), 8), 0);
    EXPECT_EQ(fn(nullptr, nullptr, 0), 0);
    EXPECT_EQ(buffer, std::vector<char16_t>(8, kGuard));
  }
}

TEST(CTextInput, EndsAtTheFirstNul) {
  const char16_t text[] = u"10 : 30\0 : 40";
  char16_t out[32];
  EXPECT_EQ(tarnwick_helper_normalize_numeric(text, out, 32), 6);
  EXPECT_EQ(std::u16string(out), u"10:30");
  EXPECT_EQ(tarnwick_helper_is_core_numeric_separator(u"12\0:30", 2), 0);
}

TEST(IsCoreNumericSeparatorC, NullConventionsAndBothForms) {
  EXPECT_EQ(tarnwick_helper_is_core_numeric_separator(u"12:30", 2), 1);
  EXPECT_EQ(tarnwick_helper_is_core_numeric_separator(u"12 : 30", 3), 0);
  EXPECT_EQ(tarnwick_helper_is_core_numeric_separator(u"12:30", 5), 0);
  EXPECT_EQ(tarnwick_helper_is_core_numeric_separator(u"12:30", INT_MAX), 0);
  EXPECT_EQ(tarnwick_helper_is_core_numeric_separator(u"12:30", -1), 0);
  EXPECT_EQ(tarnwick_helper_is_core_numeric_separator(nullptr, 0), 0);
  EXPECT_EQ(tarnwick_helper_is_core_numeric_separator_ex(u"3.14", 1, 0), 0);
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

SplitResult Split(const char16_t* text, const char16_t* primary, int primary_pause,
                  const char16_t* secondary, int secondary_pause, int capacity,
                  bool null_ends = false, bool null_pauses = false) {
  SplitResult r{0, std::vector<int>(8, kGuardInt), std::vector<int>(8, kGuardInt)};
  r.count = tarnwick_helper_split_for_synthesis(
      text, primary, primary_pause, secondary, secondary_pause, 0,
      null_ends ? nullptr : r.ends.data(), null_pauses ? nullptr : r.pauses.data(), capacity);
  return r;
}

std::vector<int> Guarded(std::vector<int> head) {
  head.resize(8, kGuardInt);
  return head;
}

TEST(SplitForSynthesisC, FillsEndsAndPausesUpToCapacity) {
  auto r = Split(u"Привет. Как дела?", u".?!", 400, nullptr, 0, 8);
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(r.ends, Guarded({7, 17}));
  EXPECT_EQ(r.pauses, Guarded({400, 400}));

  r = Split(u"а. б. в", u".", 300, nullptr, 0, 1);
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(r.ends, Guarded({2}));
  EXPECT_EQ(r.pauses, Guarded({300}));

  r = Split(u"10:30", nullptr, 0, nullptr, 0, 8);
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(r.ends, Guarded({3, 5}));
  EXPECT_EQ(r.pauses, Guarded({0, 0}));
}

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

TEST(SplitForSynthesisC, NullAndEmptyTexts) {
  auto r = Split(nullptr, u".", 300, nullptr, 0, 8);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.ends, Guarded({}));
  r = Split(u"", u".", 300, nullptr, 0, 8);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.ends, Guarded({}));
}

}  // namespace
