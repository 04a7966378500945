// Dictionary replacement at growing dictionary sizes: the per-entry
// ReplaceAllInTurn against the compiled ReplacementSet, on one 60-character
// sentence and on 100,000 units of a real Russian text (UTF-8 file named by
// TARNWICK_BENCH_TEXT; see run_replacement_set.sh):
//   per_entry/<input>/<entries>  ReplaceAllInTurn;
//   compiled/<input>/<entries>   ReplacementSet::Apply, compiled beforehand;
//   compile/<entries>            building the ReplacementSet;
//   prepare/<input>              the whole preparation with an empty profile,
//                                the scale the dictionary-size goals are
//                                measured on.
// Both engines get the text inside guard spaces, as the dictionary stage
// hands it over. A table follows the usual output: times, the ratios that
// preparation would show against no dictionary with each engine inside it,
// and the compile times.
//
// The dictionaries are made from the text itself, most frequent first: its
// Russian words, then its two-word phrases, then made-up forms of its words
// (a common ending added) until the size is reached. Each key maps to another
// spelling of it, so values hold other keys and later entries act on them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "replacement_set.h"
#include "stages.h"
#include "tarnwick_helper.h"
#include "text_primitives.h"
#include "utf8.h"

namespace {

using tarnwick_helper::ReplacementSet;
using tarnwick_helper::TextPair;

const std::size_t kSizes[] = {0, 2000, 20000, 200000};
constexpr std::size_t kTextUnits = 100000;
const char16_t kSentence[] = u"Эти процедуры должны быть вручную выполнены сопровождающими.";

std::u16string ReadUtf8File(const char* path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return tarnwick_tools::Utf8ToUtf16(bytes);
}

// ---- Dictionaries ---------------------------------------------------------

// The folded Russian words of the text (two letters or more), each with
// whether a single space joins it to the next one.
struct Word {
  std::u16string text;
  bool space_follows;
};

std::vector<Word> RussianWords(const std::u16string& text) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!tarnwick_helper::IsCyrillicLetter(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && tarnwick_helper::IsCyrillicLetter(text[end])) ++end;
    if (end - i >= 2) {
      const bool space_follows = end + 1 < text.size() && text[end] == u' ' &&
                                 tarnwick_helper::IsCyrillicLetter(text[end + 1]);
      words.push_back({tarnwick_helper::LowerText(text.substr(i, end - i)), space_follows});
    }
    i = end;
  }
  return words;
}

// Keys by decreasing count; equal counts in first-seen order.
std::vector<std::u16string> ByFrequency(const std::vector<std::u16string>& occurrences) {
  std::unordered_map<std::u16string, std::pair<std::size_t, std::size_t>> counts;  // count, first
  for (std::size_t i = 0; i < occurrences.size(); ++i) {
    auto& entry = counts.emplace(occurrences[i], std::make_pair(0, i)).first->second;
    ++entry.first;
  }
  std::vector<std::pair<std::u16string, std::pair<std::size_t, std::size_t>>> ranked(counts.begin(),
                                                                                     counts.end());
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.second.first != b.second.first ? a.second.first > b.second.first
                                            : a.second.second < b.second.second;
  });
  std::vector<std::u16string> keys;
  for (auto& item : ranked) keys.push_back(std::move(item.first));
  return keys;
}

// Another spelling: о and а, е and и swapped; a word without them gets its
// last letter doubled.
std::u16string Respell(std::u16string word) {
  bool changed = false;
  for (char16_t& c : word) {
    const char16_t before = c;
    if (c == u'о')
      c = u'а';
    else if (c == u'а')
      c = u'о';
    else if (c == u'е')
      c = u'и';
    else if (c == u'и')
      c = u'е';
    changed = changed || c != before;
  }
  if (!changed) word += word.back();
  return word;
}

std::vector<std::u16string> DictionaryKeys(const std::u16string& text, std::size_t size) {
  const std::vector<Word> words = RussianWords(text);
  std::vector<std::u16string> single;
  std::vector<std::u16string> pairs;
  for (std::size_t i = 0; i < words.size(); ++i) {
    single.push_back(words[i].text);
    if (words[i].space_follows && i + 1 < words.size()) {
      pairs.push_back(words[i].text + u' ' + words[i + 1].text);
    }
  }
  std::vector<std::u16string> keys = ByFrequency(single);
  const std::vector<std::u16string> frequent_words = keys;
  for (std::u16string& pair : ByFrequency(pairs)) keys.push_back(std::move(pair));

  const char16_t* const endings[] = {
      u"а",    u"у",   u"ом", u"е",   u"ы",    u"ов",  u"ам",   u"ами", u"ах",  u"ой",
      u"ей",   u"ю",   u"ем", u"и",   u"ями",  u"ях",  u"ого",  u"ому", u"ым",  u"ых",
      u"ыми",  u"ая",  u"ую", u"ое",  u"ие",   u"их",  u"ими",  u"его", u"ему", u"им",
      u"ться", u"ть",  u"ет", u"ют",  u"ешь",  u"ла",  u"ли",   u"ло",  u"ся",  u"сь",
      u"ость", u"ник", u"ка", u"чик", u"ство", u"ный", u"ская", u"ное", u"ные", u"ского",
  };
  std::set<std::u16string> seen(keys.begin(), keys.end());
  for (const char16_t* ending : endings) {
    for (const std::u16string& word : frequent_words) {
      if (keys.size() >= size) break;
      std::u16string form = word + ending;
      if (seen.insert(form).second) keys.push_back(std::move(form));
    }
  }
  if (keys.size() < size) {
    std::fprintf(stderr, "the text gives only %zu keys\n", keys.size());
    std::exit(1);
  }
  keys.resize(size);
  return keys;
}

std::vector<TextPair> Dictionary(const std::vector<std::u16string>& keys) {
  std::vector<TextPair> dictionary;
  for (const std::u16string& key : keys) dictionary.push_back({key, Respell(key)});
  return dictionary;
}

std::vector<const TextPair*> InListOrder(const std::vector<TextPair>& pairs) {
  std::vector<const TextPair*> order;
  for (const TextPair& pair : pairs) order.push_back(&pair);
  return order;
}

// ---- Ratios ---------------------------------------------------------------

// Keeps every run's CPU time per iteration in seconds, for the table at the
// end: on a machine shared with other work, CPU time varies less than
// elapsed time.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      seconds_[run.benchmark_name()] =
          run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  double Seconds(const std::string& name) const {
    const auto it = seconds_.find(name);
    return it == seconds_.end() ? -1 : it->second;
  }

 private:
  std::map<std::string, double> seconds_;
};

std::string Time(double seconds) {
  char text[32];
  if (seconds < 0) return "-";
  if (seconds < 1e-3) {
    std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
  } else if (seconds < 1) {
    std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.2f s", seconds);
  }
  return text;
}

// a / b, or "-" when a time it rests on was not measured.
std::string Ratio(double a, double b, std::initializer_list<double> also_measured) {
  bool measured = a >= 0 && b > 0;
  for (const double t : also_measured) measured = measured && t >= 0;
  if (!measured) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", a / b);
  return text;
}

// Per input and size: each engine's time, and the ratio the whole
// preparation would show against no dictionary with that engine inside it,
// (prepare + engine(n) - engine(0)) / prepare, where prepare is the time
// without a dictionary; then how many times faster the compiled engine is.
void PrintRatios(const RecordingReporter& times) {
  for (const char* input : {"sentence", "text"}) {
    const double prepare = times.Seconds(std::string("prepare/") + input);
    std::printf("\n%s: prepare without a dictionary %s; ratios against 0 entries\n", input,
                Time(prepare).c_str());
    std::printf("%8s | %12s %7s | %12s %7s | %8s\n", "entries", "per-entry", "ratio", "compiled",
                "ratio", "speed-up");
    for (const std::size_t size : kSizes) {
      const std::string suffix = std::string("/") + input + "/";
      // Times missing from the run (filtered out) are negative.
      const double old_empty = times.Seconds("per_entry" + suffix + "0");
      const double new_empty = times.Seconds("compiled" + suffix + "0");
      const double old_time = times.Seconds("per_entry" + suffix + std::to_string(size));
      const double new_time = times.Seconds("compiled" + suffix + std::to_string(size));
      std::printf("%8zu | %12s %7s | %12s %7s | %8s\n", size, Time(old_time).c_str(),
                  Ratio(prepare + old_time - old_empty, prepare, {old_time, old_empty}).c_str(),
                  Time(new_time).c_str(),
                  Ratio(prepare + new_time - new_empty, prepare, {new_time, new_empty}).c_str(),
                  Ratio(old_time, new_time, {}).c_str());
    }
  }
  std::printf("\ncompile:");
  for (const std::size_t size : kSizes) {
    if (size > 0) {
      std::printf("  %zu entries %s", size,
                  Time(times.Seconds("compile/" + std::to_string(size))).c_str());
    }
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const char* path = std::getenv("TARNWICK_BENCH_TEXT");
  const std::u16string corpus = path ? ReadUtf8File(path) : std::u16string();
  if (corpus.size() < 2 * kTextUnits) {
    std::fprintf(stderr, "set TARNWICK_BENCH_TEXT to a Russian UTF-8 text of %zu units or more\n",
                 2 * kTextUnits);
    return 1;
  }

  // A quarter into the text: past the table of contents, into the prose.
  const std::map<std::string, std::u16string> inputs = {
      {"sentence", u' ' + std::u16string(kSentence) + u' '},
      {"text", u' ' + corpus.substr(corpus.size() / 4, kTextUnits) + u' '},
  };
  const std::vector<std::u16string> keys = DictionaryKeys(corpus, kSizes[std::size(kSizes) - 1]);
  std::map<std::size_t, std::vector<TextPair>> dictionaries;
  std::map<std::size_t, std::vector<const TextPair*>> orders;
  std::map<std::size_t, ReplacementSet> compiled;
  for (const std::size_t size : kSizes) {
    dictionaries[size] = Dictionary({keys.begin(), keys.begin() + static_cast<long>(size)});
    orders[size] = InListOrder(dictionaries[size]);
    compiled.emplace(size, ReplacementSet(orders[size]));
  }

  const tarnwick_helper::Profile empty_profile;
  for (const auto& input : inputs) {
    const std::u16string* text = &input.second;
    benchmark::RegisterBenchmark(("prepare/" + input.first).c_str(), [text, &empty_profile](
                                                                         benchmark::State& state) {
      const std::u16string bare = text->substr(1, text->size() - 2);
      for (auto _ : state) {
        benchmark::DoNotOptimize(tarnwick_helper::PrepareBeforeRulex(bare, empty_profile, false));
      }
    })->Unit(benchmark::kMicrosecond);
    for (const std::size_t size : kSizes) {
      const std::string suffix = input.first + "/" + std::to_string(size);
      const std::vector<const TextPair*>* order = &orders.at(size);
      const ReplacementSet* set = &compiled.at(size);
      benchmark::RegisterBenchmark(("per_entry/" + suffix).c_str(), [text, order](
                                                                        benchmark::State& state) {
        for (auto _ : state) {
          benchmark::DoNotOptimize(tarnwick_helper::ReplaceAllInTurn(*text, *order));
        }
      })->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(("compiled/" + suffix).c_str(), [text,
                                                                    set](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(set->Apply(*text));
      })->Unit(benchmark::kMicrosecond);
    }
  }
  for (const std::size_t size : kSizes) {
    if (size == 0) continue;
    const std::vector<const TextPair*>* order = &orders.at(size);
    benchmark::RegisterBenchmark(("compile/" + std::to_string(size)).c_str(),
                                 [order](benchmark::State& state) {
                                   for (auto _ : state) {
                                     benchmark::DoNotOptimize(ReplacementSet(*order));
                                   }
                                 })
        ->Unit(benchmark::kMillisecond);
  }

  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintRatios(reporter);
  return 0;
}
