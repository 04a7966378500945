// How the cost of tarnwick_helper_prepare grows with the profile and with the
// text, through the C interface as a client calls it, on real Russian prose
// (a UTF-8 file named by TARNWICK_BENCH_PROSE):
//   dictionary/<entries>/sentence   one 60-unit sentence of the prose;
//   dictionary/<entries>/text       100,000 units of the prose;
//     each with the default profile plus a dictionary of <entries> entries
//     (0, 2,000, 20,000, 200,000): the prose's words, most frequent first,
//     each mapped to another spelling, then made-up words the prose lacks;
//   words/<entries>/text            the same text with the default profile plus
//                                   <entries> whole-word readings (2,000,
//                                   20,000, 200,000) of the same words: one
//                                   look-up per word, whatever the list holds;
//   fill/200000                     create a profile and add 200,000 entries;
//   first_prepare/200000            the first prepare after that change, which
//                                   compiles the profile;
//   text_size/<units>               the prose repeated to 20 k, 200 k and 1 M
//                                   units, default profile, default allocator.
// At the end it prints the ratios that matter (CPU time, the least of the
// repetitions when --benchmark_repetitions is given): each dictionary
// size against none, each word-list size against none, and time per unit at
// 200 k and 1 M units against 20 k.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "tarnwick_helper.h"
#include "utf8.h"

namespace {

using tarnwick_bench::RepeatToSize;
using tarnwick_bench::ReportPerUnit;
using tarnwick_bench::ToCBuffer;

using Entries = std::vector<std::pair<std::u16string, std::u16string>>;

struct ProfileDeleter {
  void operator()(tarnwick_helper_profile* p) const { tarnwick_helper_profile_destroy(p); }
};
using ProfileHandle = std::unique_ptr<tarnwick_helper_profile, ProfileDeleter>;

const tarnwick_helper_char* C(const std::u16string& text) {
  return reinterpret_cast<const tarnwick_helper_char*>(text.c_str());
}

bool IsCyrillicLetter(char16_t c) { return (c >= u'А' && c <= u'я') || c == u'Ё' || c == u'ё'; }

char16_t LowerCyrillic(char16_t c) {
  if (c >= u'А' && c <= u'Я') return static_cast<char16_t>(c + 0x20);
  return c == u'Ё' ? u'ё' : c;
}

// Another spelling of a word, as a pronunciation dictionary writes one.
std::u16string Respelled(std::u16string word) {
  const std::size_t o = word.find(u'о');
  if (o != std::u16string::npos) {
    word[o] = u'а';
  } else {
    word += u'ъ';
  }
  return word;
}

// A made-up word: `lead` and syllables spelling n. Keys lead with "жъ" and
// values with "шъ", which Russian text does not hold, so that these entries
// neither occur in the prose nor form chains of their own.
std::u16string MadeUpWord(const char16_t* lead, std::size_t n) {
  static const char16_t* const kSyllables[] = {u"бра", u"вро", u"гла", u"дри", u"зны", u"кло",
                                               u"мрю", u"плё", u"стэ", u"трю", u"фцу", u"хщи"};
  std::u16string word = lead;
  do {
    word += kSyllables[n % std::size(kSyllables)];
    n /= std::size(kSyllables);
  } while (n != 0);
  return word;
}

// The prose's words of two letters or more, lower-cased, most frequent first
// (ties in first-seen order), each with another spelling; then made-up words
// up to `count` entries.
Entries DictionaryOf(const std::u16string& prose, std::size_t count) {
  std::unordered_map<std::u16string, std::pair<std::size_t, std::size_t>> seen;  // count, first
  std::vector<std::u16string> order;
  for (std::size_t i = 0; i < prose.size();) {
    if (!IsCyrillicLetter(prose[i])) {
      ++i;
      continue;
    }
    std::u16string word;
    for (; i < prose.size() && IsCyrillicLetter(prose[i]); ++i) word += LowerCyrillic(prose[i]);
    if (word.size() < 2) continue;
    auto [it, added] = seen.try_emplace(word, 0, order.size());
    if (added) order.push_back(word);
    ++it->second.first;
  }
  std::stable_sort(order.begin(), order.end(), [&seen](const auto& a, const auto& b) {
    return seen[a].first > seen[b].first;
  });
  Entries entries;
  for (std::size_t i = 0; i < order.size() && entries.size() < count; ++i) {
    entries.emplace_back(order[i], Respelled(order[i]));
  }
  for (std::size_t n = 0; entries.size() < count; ++n) {
    entries.emplace_back(MadeUpWord(u"жъ", n), MadeUpWord(u"шъ", n));
  }
  return entries;
}

using AddEntry = void (*)(tarnwick_helper_profile*, const tarnwick_helper_char*,
                         const tarnwick_helper_char*);

ProfileHandle DefaultProfile(const Entries& entries,
                             AddEntry add = tarnwick_helper_profile_add_dictionary) {
  ProfileHandle profile(tarnwick_helper_profile_create());
  tarnwick_helper_profile_load_default(profile.get());
  for (const auto& [key, value] : entries) add(profile.get(), C(key), C(value));
  return profile;
}

// Prepares `text` once per iteration into a buffer sized by a first call (which
// also compiles the profile), so that the loop measures one call each.
void RunPrepare(benchmark::State& state, const tarnwick_helper_profile* profile,
                const std::u16string& text) {
  const auto input = ToCBuffer(text);
  const int needed = tarnwick_helper_prepare(profile, input.data(), 0, nullptr, 0);
  if (needed <= 0) {
    state.SkipWithError("tarnwick_helper_prepare failed");
    return;
  }
  std::vector<tarnwick_helper_char> out(static_cast<std::size_t>(needed));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        tarnwick_helper_prepare(profile, input.data(), 0, out.data(), needed));
    benchmark::ClobberMemory();
  }
  ReportPerUnit(state, text.size());
}

// A sentence of the prose about 60 units long: the first line of 55 to 65
// units that is mostly Cyrillic.
std::u16string SentenceOf(const std::u16string& prose) {
  std::size_t start = 0;
  while (start < prose.size()) {
    std::size_t end = prose.find(u'\n', start);
    if (end == std::u16string::npos) end = prose.size();
    const std::u16string line = prose.substr(start, end - start);
    const auto letters = std::count_if(line.begin(), line.end(), IsCyrillicLetter);
    if (line.size() >= 55 && line.size() <= 65 && letters * 10 >= 7 * static_cast<long>(line.size())) {
      return line;
    }
    start = end + 1;
  }
  return prose.substr(0, 60);
}

std::u16string ReadUtf8File(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::u16string();
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::size_t bad_offset = 0;
  return tarnwick_tools::DecodeUtf8(bytes, bad_offset).value_or(std::u16string());
}

// Keeps each benchmark's CPU time per iteration, by name, for the ratios: the
// least of its repetitions, the one least disturbed by other work.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
        const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
        // "fill/200000/iterations:3" is kept as "fill/200000".
        const std::string name = run.benchmark_name().substr(0, run.benchmark_name().find("/iterations:"));
        const auto [it, added] = seconds_.try_emplace(name, seconds);
        if (!added && seconds < it->second) it->second = seconds;
      }
    }
  }
  double Seconds(const std::string& name) const {
    const auto it = seconds_.find(name);
    return it == seconds_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> seconds_;
};

void PrintRatio(const char* what, double numerator, double denominator, const char* goal) {
  if (numerator <= 0 || denominator <= 0) {
    std::printf("  %-44s  (not measured)\n", what);
    return;
  }
  std::printf("  %-44s %8.2fx   goal %s\n", what, numerator / denominator, goal);
}

constexpr std::size_t kTextUnits = 100000;
constexpr std::size_t kLargestDictionary = 200000;
const std::size_t kDictionarySizes[] = {0, 2000, 20000, kLargestDictionary};
const std::size_t kTextSizes[] = {20000, 200000, 1000000};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const char* prose_path = std::getenv("TARNWICK_BENCH_PROSE");
  const std::u16string prose = prose_path ? ReadUtf8File(prose_path) : std::u16string();
  if (prose.size() < kTextUnits) {
    std::fprintf(stderr, "set TARNWICK_BENCH_PROSE to a UTF-8 Russian text of %zu units or more\n",
                 kTextUnits);
    return 1;
  }
  const std::u16string sentence = SentenceOf(prose);
  const std::u16string text = prose.substr(0, kTextUnits);
  const Entries all_entries = DictionaryOf(prose, kLargestDictionary);

  std::vector<ProfileHandle> profiles;
  for (const std::size_t size : kDictionarySizes) {
    profiles.push_back(DefaultProfile(Entries(all_entries.begin(), all_entries.begin() + size)));
    const tarnwick_helper_profile* profile = profiles.back().get();
    const std::string prefix = "dictionary/" + std::to_string(size);
    benchmark::RegisterBenchmark((prefix + "/sentence").c_str(),
                                 [profile, &sentence](benchmark::State& state) {
                                   RunPrepare(state, profile, sentence);
                                 })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((prefix + "/text").c_str(),
                                 [profile, &text](benchmark::State& state) {
                                   RunPrepare(state, profile, text);
                                 })
        ->Unit(benchmark::kMillisecond);
  }

  for (const std::size_t size : kDictionarySizes) {
    if (size == 0) continue;
    profiles.push_back(DefaultProfile(Entries(all_entries.begin(), all_entries.begin() + size),
                                      tarnwick_helper_profile_add_word));
    const tarnwick_helper_profile* profile = profiles.back().get();
    benchmark::RegisterBenchmark(("words/" + std::to_string(size) + "/text").c_str(),
                                 [profile, &text](benchmark::State& state) {
                                   RunPrepare(state, profile, text);
                                 })
        ->Unit(benchmark::kMillisecond);
  }

  benchmark::RegisterBenchmark("fill/200000", [&all_entries](benchmark::State& state) {
    for (auto _ : state) {
      ProfileHandle profile(tarnwick_helper_profile_create());
      for (const auto& [key, value] : all_entries) {
        tarnwick_helper_profile_add_dictionary(profile.get(), C(key), C(value));
      }
      state.PauseTiming();
      profile.reset();
      state.ResumeTiming();
    }
  })->Unit(benchmark::kMillisecond)->Iterations(3);

  benchmark::RegisterBenchmark("first_prepare/200000", [&](benchmark::State& state) {
    const auto input = ToCBuffer(sentence);
    for (auto _ : state) {
      state.PauseTiming();
      ProfileHandle profile = DefaultProfile(all_entries);
      state.ResumeTiming();
      benchmark::DoNotOptimize(tarnwick_helper_prepare(profile.get(), input.data(), 0, nullptr, 0));
      state.PauseTiming();
      profile.reset();
      state.ResumeTiming();
    }
  })->Unit(benchmark::kMillisecond)->Iterations(3);

  const tarnwick_helper_profile* standard = profiles.front().get();
  for (const std::size_t size : kTextSizes) {
    benchmark::RegisterBenchmark(("text_size/" + std::to_string(size)).c_str(),
                                 [standard, &prose, size](benchmark::State& state) {
                                   RunPrepare(state, standard, RepeatToSize(prose, size));
                                 })
        ->Unit(benchmark::kMillisecond);
  }

  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nRatios (CPU time; sentence of %zu units, text of %zu units):\n", sentence.size(),
              text.size());
  for (const std::size_t size : kDictionarySizes) {
    if (size == 0) continue;
    const std::string entries = std::to_string(size);
    PrintRatio((entries + " entries / none, sentence").c_str(),
               reporter.Seconds("dictionary/" + entries + "/sentence"),
               reporter.Seconds("dictionary/0/sentence"), size == 20000 ? "<= 1.5" : "-");
    PrintRatio((entries + " entries / none, text").c_str(),
               reporter.Seconds("dictionary/" + entries + "/text"),
               reporter.Seconds("dictionary/0/text"), size == 20000 ? "<= 3" : "-");
  }
  for (const std::size_t size : kDictionarySizes) {
    if (size == 0) continue;
    const std::string entries = std::to_string(size);
    PrintRatio((entries + " words / none, text").c_str(),
               reporter.Seconds("words/" + entries + "/text"),
               reporter.Seconds("dictionary/0/text"), size == kLargestDictionary ? "<= 1.5" : "-");
  }
  const double small = reporter.Seconds("text_size/20000") / 20000;
  PrintRatio("per unit, 200k units / 20k units", reporter.Seconds("text_size/200000") / 200000,
             small, "-");
  PrintRatio("per unit, 1M units / 20k units", reporter.Seconds("text_size/1000000") / 1000000,
             small, "<= 1.3");
  std::printf("  %-44s %8.3f s    goal <= 1 s\n", "fill 200,000 entries",
              reporter.Seconds("fill/200000"));
  std::printf("  %-44s %8.3f s    goal <= 0.5 s\n", "first prepare after the fill",
              reporter.Seconds("first_prepare/200000"));
  return 0;
}
