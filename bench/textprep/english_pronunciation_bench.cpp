// Time per word of the English pronunciations, on every hundredth lower-case
// word of the CMU dictionary the tables were made from
// (TARNWICK_CMU_DICTIONARY) that they hold:
//   find/known     FindEnglishPronunciation on those words;
//   find/missing   on the same words with "qz" appended, which it lacks;
//   predict/words  PredictEnglishPronunciation on those words;
//   predict/<n>    on one word of n letters (10 and 10,000), per letter: the
//                  time per letter should stay about the same.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "english/english_pronunciation.h"

namespace {

using tarnwick_bench::RepeatToSize;
using tarnwick_bench::ReportPerUnit;
using tarnwick_helper::FindEnglishPronunciation;
using tarnwick_helper::LetterSound;
using tarnwick_helper::PredictEnglishPronunciation;

bool IsLowerWord(const std::string& word) {
  for (const char c : word) {
    if (c < 'a' || c > 'z') return false;
  }
  return !word.empty();
}

const std::vector<std::u16string>& DictionaryWords() {
  static const std::vector<std::u16string> words = [] {
    std::vector<std::u16string> found;
    std::vector<LetterSound> sounds;
    std::ifstream dictionary(TARNWICK_CMU_DICTIONARY);
    std::size_t entries = 0;
    for (std::string line; std::getline(dictionary, line);) {
      const std::size_t end = line.find('"', 2);
      if (line.rfind("(\"", 0) != 0 || end == std::string::npos) continue;
      const std::string text = line.substr(2, end - 2);
      if (!IsLowerWord(text) || entries++ % 100 != 0) continue;
      const std::u16string word(text.begin(), text.end());
      if (FindEnglishPronunciation(word, sounds)) found.push_back(word);
    }
    if (found.empty()) std::abort();  // no dictionary to read
    return found;
  }();
  return words;
}

template <typename Lookup>
void TimeWords(benchmark::State& state, const std::vector<std::u16string>& words, Lookup lookup) {
  std::vector<LetterSound> sounds;
  std::size_t next = 0;
  for (auto _ : state) {
    lookup(words[next], sounds);
    benchmark::DoNotOptimize(sounds.data());
    next = next + 1 == words.size() ? 0 : next + 1;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void FindKnown(benchmark::State& state) {
  TimeWords(state, DictionaryWords(), [](const std::u16string& word, auto& sounds) {
    FindEnglishPronunciation(word, sounds);
  });
}

void FindMissing(benchmark::State& state) {
  std::vector<std::u16string> words = DictionaryWords();
  for (auto& word : words) word += u"qz";
  TimeWords(state, words, [](const std::u16string& word, auto& sounds) {
    FindEnglishPronunciation(word, sounds);
  });
}

void PredictWords(benchmark::State& state) {
  TimeWords(state, DictionaryWords(), [](const std::u16string& word, auto& sounds) {
    PredictEnglishPronunciation(word, sounds);
  });
}

void PredictLong(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const std::u16string word = RepeatToSize(u"thoughtfulness", size);
  std::vector<LetterSound> sounds;
  for (auto _ : state) {
    PredictEnglishPronunciation(word, sounds);
    benchmark::DoNotOptimize(sounds.data());
  }
  ReportPerUnit(state, size);
}

BENCHMARK(FindKnown)->Name("find/known");
BENCHMARK(FindMissing)->Name("find/missing");
BENCHMARK(PredictWords)->Name("predict/words");
BENCHMARK(PredictLong)->Name("predict")->Arg(10)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
