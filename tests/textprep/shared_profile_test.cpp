// One profile shared by threads that change it and threads that prepare with
// it, as a C client meets it: every reading call must give what one of the
// states the changes passed through gives, never a mixture of two, and no
// change may be lost. Run natively and under both sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "caller_buffer_checks.h"
#include "concurrent_checks.h"
#include "profile_contents.h"
#include "tarnwick_helper.h"

namespace {

using caller_buffer_checks::Printable;
using concurrent_checks::FaultLog;
using concurrent_checks::ReadProgress;

struct ProfileDeleter {
  void operator()(tarnwick_helper_profile* p) const { tarnwick_helper_profile_destroy(p); }
};
using ProfilePtr = std::unique_ptr<tarnwick_helper_profile, ProfileDeleter>;

// Room for every result here, so that each reading is one call: a second
// call of the size protocol could meet another state.
constexpr int kRoom = 1 << 14;

std::u16string Prepare(const tarnwick_helper_profile* profile, const std::u16string& text,
                       bool single) {
  std::u16string out(kRoom, u'\0');
  const int size = tarnwick_helper_prepare(profile, text.c_str(), single, out.data(), kRoom);
  if (size <= 0 || size > kRoom) return u"<failed>";
  out.resize(static_cast<std::size_t>(size) - 1);
  return out;
}

using Steps = std::vector<std::pair<std::string, std::u16string>>;

struct Traced {
  Steps steps;
  std::u16string result;
};

Traced PrepareTraced(const tarnwick_helper_profile* profile, const std::u16string& text) {
  Traced traced;
  std::u16string out(kRoom, u'\0');
  const auto record = [](void* context, const char* step, const tarnwick_helper_char* result) {
    static_cast<Steps*>(context)->emplace_back(step, result);
  };
  const int size = tarnwick_helper_prepare_traced(profile, text.c_str(), 0, record, &traced.steps,
                                                  out.data(), kRoom);
  traced.result = size > 0 && size <= kRoom ? out.substr(0, size - 1) : u"<failed>";
  return traced;
}

using Options = std::array<int, 6>;

Options ReadOptions(const tarnwick_helper_profile* profile) {
  unsigned int count = 0;
  Options o{};
  tarnwick_helper_profile_get_options(profile, &count, &o[1], &o[2], &o[3], &o[4], &o[5]);
  o[0] = static_cast<int>(count);
  return o;
}

// What a reader can see of one state of the profile.
struct Readings {
  std::u16string sentence;
  std::u16string single_x;
  std::u16string single_number;
  Traced traced;
  Options options;
};

const std::u16string kSentence = u"кот и пёс в доме, 3,5 % № ship x ли он же";

Readings Read(const tarnwick_helper_profile* profile) {
  return Readings{Prepare(profile, kSentence, false), Prepare(profile, u"x", true),
                  Prepare(profile, u"№", true), PrepareTraced(profile, kSentence),
                  ReadOptions(profile)};
}

// A layer with a dictionary large enough that compiling it takes a while.
std::string LargeLayer() {
  std::string json =
      R"({"options": {"use_dictionary": true, "spell_consonant_words": 0},
          "postpositions": ["ли"], "dictionary": [["доме", "хате"])";
  for (int i = 0; i < 2000; ++i) json += ", [\"жъ" + std::to_string(i) + "\", \"шъ\"]";
  return json + "]}";
}

// One writer's cycle: each change leads from one known state to the next, and
// the last returns to the first. Every kind of change is among them.
std::vector<std::function<void(tarnwick_helper_profile*)>> Cycle() {
  static const std::string kLargeLayer = LargeLayer();
  return {
      [](tarnwick_helper_profile* p) { tarnwick_helper_profile_clear(p); },
      [](tarnwick_helper_profile* p) {
        tarnwick_helper_profile_load_json(
            p,
            R"({"options": {"read_text_symbols": true}, "prepositions": ["в"],
                "dictionary": [["кот", "кошка"]], "text_symbols": [["%", "процент"]]})",
            0, nullptr, 0, nullptr);
      },
      [](tarnwick_helper_profile* p) {
        tarnwick_helper_profile_add_dictionary(p, u"пёс", u"собака");
      },
      [](tarnwick_helper_profile* p) { tarnwick_helper_profile_set_decimal_point(p, u","); },
      [](tarnwick_helper_profile* p) {
        tarnwick_helper_profile_add_unicode(p, u'№', u"номер", u"знак номера");
      },
      [](tarnwick_helper_profile* p) { tarnwick_helper_profile_add_latin(p, u"sh", u"ш"); },
      [](tarnwick_helper_profile* p) { tarnwick_helper_profile_add_single_latin(p, u"x", u"икс"); },
      [](tarnwick_helper_profile* p) { tarnwick_helper_profile_add_postposition(p, u"же"); },
      [](tarnwick_helper_profile* p) { tarnwick_helper_profile_set_options(p, 1, 1, 0, 1, 0, 0); },
      [](tarnwick_helper_profile* p) {
        tarnwick_helper_profile_load_json(p, kLargeLayer.c_str(), 0, nullptr, 0, nullptr);
      },
  };
}

// A writer steps through the cycle again and again while readers prepare in
// both modes, traced, and read the options. Each reading must be one that a
// state of the cycle gives; a traced call must show every step of that same
// state.
TEST(SharedProfile, ReadersSeeOneStateOrTheNextNeverAMixture) {
  const auto cycle = Cycle();
  std::vector<Readings> states;
  {
    ProfilePtr alone(tarnwick_helper_profile_create());
    for (const auto& change : cycle) {
      change(alone.get());
      states.push_back(Read(alone.get()));
    }
  }
  std::set<std::u16string> sentences;
  for (const Readings& state : states) sentences.insert(state.sentence);
  ASSERT_EQ(sentences.size(), states.size()) << "every change must show in the sentence";

  const auto index_of = [&](const std::u16string& sentence) -> int {
    for (std::size_t i = 0; i < states.size(); ++i) {
      if (states[i].sentence == sentence) return static_cast<int>(i);
    }
    return -1;
  };
  const auto is_one_of = [&](auto field, const auto& value) {
    for (const Readings& state : states) {
      if (state.*field == value) return true;
    }
    return false;
  };

  ProfilePtr shared(tarnwick_helper_profile_create());
  std::atomic<bool> done{false};
  ReadProgress progress;
  constexpr int kReaders = 3;
  constexpr int kCycles = 8;
  FaultLog faults;
  std::vector<std::set<int>> seen(kReaders);
  std::vector<std::thread> threads;
  for (int r = 0; r < kReaders; ++r) {
    threads.emplace_back([&, r] {
      while (!done.load()) {
        const std::u16string sentence = Prepare(shared.get(), kSentence, false);
        const int state = index_of(sentence);
        if (state < 0) faults.Add("prepare gave " + Printable(sentence));
        if (state >= 0) seen[r].insert(state);
        const std::u16string x = Prepare(shared.get(), u"x", true);
        if (!is_one_of(&Readings::single_x, x)) faults.Add("single x gave " + Printable(x));
        const std::u16string number = Prepare(shared.get(), u"№", true);
        if (!is_one_of(&Readings::single_number, number)) {
          faults.Add("single № gave " + Printable(number));
        }
        const Traced traced = PrepareTraced(shared.get(), kSentence);
        const int traced_state = index_of(traced.result);
        if (traced_state < 0 || states[traced_state].traced.steps != traced.steps) {
          faults.Add("the traced steps are not those of one state: " + Printable(traced.result));
        }
        if (!is_one_of(&Readings::options, ReadOptions(shared.get()))) {
          faults.Add("get_options gave options of no state");
        }
        progress.Read();
      }
    });
  }
  threads.emplace_back([&] {
    for (int round = 0; round < kCycles; ++round) {
      progress.AwaitReads(kReaders);
      for (const auto& change : cycle) change(shared.get());
    }
    done = true;
  });
  for (auto& thread : threads) thread.join();

  for (const std::string& fault : faults.Faults()) ADD_FAILURE() << fault;
  std::set<int> all;
  for (const auto& one : seen) all.insert(one.begin(), one.end());
  EXPECT_GT(all.size(), 1u) << "the readers never met a change";
  EXPECT_EQ(Prepare(shared.get(), kSentence, false), states.back().sentence);
}

// A trace step may change the profile it traces: the call goes on with the
// profile as it found it, and the next call sees the change.
TEST(SharedProfile, ATraceStepMayChangeTheProfileItTraces) {
  ProfilePtr profile(tarnwick_helper_profile_create());
  tarnwick_helper_profile_add_dictionary(profile.get(), u"кот", u"кошка");
  struct Context {
    tarnwick_helper_profile* profile;
    int steps = 0;
  } context{profile.get()};
  const auto change = [](void* data, const char*, const tarnwick_helper_char*) {
    auto* context = static_cast<Context*>(data);
    if (context->steps++ == 0) {
      tarnwick_helper_profile_add_dictionary(context->profile, u"пёс", u"собака");
    }
  };
  std::u16string out(64, u'\0');
  const int size = tarnwick_helper_prepare_traced(profile.get(), u"кот и пёс", 0, change, &context,
                                                  out.data(), 64);
  ASSERT_GT(size, 0);
  out.resize(static_cast<std::size_t>(size) - 1);
  EXPECT_EQ(out, u"кошка и пёс");
  EXPECT_GT(context.steps, 1);
  EXPECT_EQ(Prepare(profile.get(), u"кот и пёс", false), u"кошка и собака");
}

// A key of writer w's i-th entry, and its value: fixed length and no digits,
// so that no key holds another and no stage but the dictionary touches them.
std::u16string Suffix(int w, int i) {
  const std::u16string letters = u"абвгдежзиклмнопрстуф";
  return {letters[w], letters[i / 400], letters[i / 20 % 20], letters[i % 20]};
}
std::u16string Key(int w, int i) { return u"ключ" + Suffix(w, i); }
std::u16string Value(int w, int i) { return u"слово" + Suffix(w, i); }

using Samples = std::vector<std::pair<int, int>>;

// Which sampled entries a prepared text of their keys shows replaced; none
// when the text is neither key nor value somewhere.
std::optional<std::vector<bool>> Replaced(const std::u16string& prepared, const Samples& samples) {
  std::vector<bool> replaced(samples.size(), false);
  std::size_t at = 0;
  for (std::size_t s = 0; s < samples.size(); ++s) {
    const std::u16string value = Value(samples[s].first, samples[s].second);
    const std::u16string key = Key(samples[s].first, samples[s].second);
    if (prepared.compare(at, value.size(), value) == 0) {
      replaced[s] = true;
      at += value.size() + 1;
    } else if (prepared.compare(at, key.size(), key) == 0) {
      at += key.size() + 1;
    } else {
      return std::nullopt;
    }
  }
  return replaced;
}

// Writers add entries from several threads at once, while readers prepare a
// text of sampled keys. A state holds a prefix of each writer's entries, so a
// prepared text that shows writer w's i-th entry shows every earlier one of
// w; a reader never sees an entry vanish, and a writer sees its own entry as
// soon as it is added. At the end every entry is there.
TEST(SharedProfile, ChangesFromManyThreadsAreAllKeptAndSeenInOrder) {
  constexpr int kWriters = 3;
  constexpr int kEntries = 400;
  constexpr int kReaders = 2;
  Samples samples;
  std::u16string text;
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kEntries; i += 23) {
      samples.emplace_back(w, i);
      text += Key(w, i) + u" ";
    }
  }

  ProfilePtr shared(tarnwick_helper_profile_create());
  std::atomic<int> writers_left{kWriters};
  ReadProgress progress;
  std::atomic<int> between{0};  // prepared texts that showed some entries, not all
  FaultLog faults;
  std::vector<std::thread> threads;
  for (int r = 0; r < kReaders; ++r) {
    threads.emplace_back([&] {
      std::vector<bool> shown(samples.size(), false);
      while (writers_left.load() > 0) {
        const std::u16string prepared = Prepare(shared.get(), text, false);
        const auto now = Replaced(prepared, samples);
        if (!now) faults.Add("unexpected text: " + Printable(prepared));
        for (std::size_t s = 0; now && s < samples.size(); ++s) {
          const std::string key = Printable(Key(samples[s].first, samples[s].second));
          if (shown[s] && !(*now)[s]) faults.Add("an entry vanished: " + key);
          if ((*now)[s] && s > 0 && samples[s - 1].first == samples[s].first && !(*now)[s - 1]) {
            faults.Add("a later entry without an earlier one: " + key);
          }
        }
        if (now) {
          const auto count = std::count(now->begin(), now->end(), true);
          if (count > 0 && count < static_cast<long>(now->size())) ++between;
          shown = *now;
        }
        progress.Read();
      }
    });
  }
  for (int w = 0; w < kWriters; ++w) {
    threads.emplace_back([&, w] {
      for (int i = 0; i < kEntries; ++i) {
        if (i % 100 == 0) progress.AwaitReads(1);
        tarnwick_helper_profile_add_dictionary(shared.get(), Key(w, i).c_str(),
                                               Value(w, i).c_str());
        // Changes that leave the text as it is, for more changes at once.
        if (w == 0 && i % 20 == 0) tarnwick_helper_profile_set_decimal_point(shared.get(), u",");
        if (w == 1 && i % 25 == 0) {
          tarnwick_helper_profile_set_options(shared.get(), 1, 0, 1, 0, 0, 0);
        }
        // A writer sees its own change at once, whatever the readers
        // compiled from the states before it.
        if (i % 10 == 0 && Prepare(shared.get(), Key(w, i), false) != Value(w, i)) {
          faults.Add("a writer does not see its own change: " + Printable(Key(w, i)));
        }
      }
      --writers_left;
    });
  }
  for (auto& thread : threads) thread.join();

  for (const std::string& fault : faults.Faults()) ADD_FAILURE() << fault;
  EXPECT_GT(between.load(), 0) << "the readers never met a change";
  const tarnwick_helper::Profile contents = tarnwick_testing::Contents(shared.get());
  std::set<std::u16string> keys;
  for (const auto& pair : contents.dictionary) keys.insert(pair.key);
  EXPECT_EQ(contents.dictionary.size(), static_cast<std::size_t>(kWriters * kEntries));
  EXPECT_EQ(keys.size(), static_cast<std::size_t>(kWriters * kEntries));
  std::u16string all_values;
  for (const auto& [w, i] : samples) all_values += Value(w, i) + u" ";
  EXPECT_EQ(Prepare(shared.get(), text, false) + u" ", all_values);
}

// Readers that find a published form check, per unit of the profile whose
// folding depends on the locale, that the locale still folds it alike: with
// thousands of such units that takes a while, and a change that frees what a
// reader walks meanwhile would be caught by the sanitizers.
TEST(SharedProfile, AChangeFreesNothingAReaderStillWalks) {
  ProfilePtr shared(tarnwick_helper_profile_create());
  for (char16_t c = 0x4E00; c < 0x4E00 + 1500; ++c) {
    const char16_t key[] = {c, 0};
    tarnwick_helper_profile_add_dictionary(shared.get(), key, u"x");
  }
  constexpr int kReaders = 2;
  std::atomic<bool> done{false};
  ReadProgress progress;
  FaultLog faults;
  std::vector<std::thread> threads;
  for (int r = 0; r < kReaders; ++r) {
    threads.emplace_back([&] {
      while (!done.load()) {
        if (Prepare(shared.get(), u"\u4E01", false) != u"x") faults.Add("wrong result");
        progress.Read();
      }
    });
  }
  for (int i = 0; i < 60; ++i) {
    progress.AwaitReads(kReaders * 2);
    tarnwick_helper_profile_set_decimal_point(shared.get(), i % 2 ? u"," : u".");
  }
  done = true;
  for (auto& thread : threads) thread.join();
  for (const std::string& fault : faults.Faults()) ADD_FAILURE() << fault;
}

}  // namespace
