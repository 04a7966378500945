// Time per UTF-16 unit of tarnwick_helper_split_for_synthesis and
// tarnwick_helper_normalize_numeric on ordinary prose and on inputs built to
// provoke backtracking or rescanning: long tokens without whitespace, long
// separator runs between digits, long dotted numbers and long punctuation
// runs. Each input is measured at two sizes ten times apart; the time per
// unit should stay about the same at both sizes.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bench_support.h"
#include "tarnwick_helper.h"

namespace {

using tarnwick_bench::Framed;
using tarnwick_bench::RepeatToSize;
using tarnwick_bench::ReportPerUnit;
using tarnwick_bench::ToCBuffer;

// A cost that grows linearly gives the same time per unit at both sizes, while a quadratic one
// takes 100 times as long in total at 100000 units and so shows ten times the time per unit.
constexpr std::size_t kSmall = 10000;
constexpr std::size_t kLarge = 100000;

// Passed to both benchmarks as their extra argument; it selects the text in MakeInput and the
// middle part of the benchmark name in InputName. A new value needs a case in both switches and an
// entry in kAllInputs.
enum class Input {
  kProse,
  kLongToken,
  kLongUrlToken,
  kHyphenRun,
  kEmDashRun,
  kSpacedHyphenRun,
  kDottedNumber,
  kSpaceColonRun,
  kPunctuationRun,
};

const char* InputName(Input input) {
  switch (input) {
    case Input::kProse:
      return "prose";
    case Input::kLongToken:
      return "long_token";
    case Input::kLongUrlToken:
      return "long_url_token";
    case Input::kHyphenRun:
      return "hyphen_run";
    case Input::kEmDashRun:
      return "em_dash_run";
    case Input::kSpacedHyphenRun:
      return "spaced_hyphen_run";
    case Input::kDottedNumber:
      return "dotted_number";
    case Input::kSpaceColonRun:
      return "space_colon_run";
    case Input::kPunctuationRun:
      return "punctuation_run";
  }
  // Reached only by a value outside the enumerators. With no default label above, compilers can
  // warn when a new enumerator has no case.
  return "?";
}

std::u16string MakeInput(Input input, std::size_t size) {
  switch (input) {
    case Input::kProse:
      return RepeatToSize(
          u"В 10:30 поезд № 7 прибыл на станцию; 01.02.2024 расписание изменилось, "
          u"подробности на https://example.org/a/b?c=d. Стоимость билета 1 250,50 руб., "
          u"скидка 15%! Рейс 12-14 задержан? Звоните: 8-800-555-35-35. ",
          size);
    case Input::kLongToken:
      // The repeated piece is eight units of digits, letters and punctuation with no whitespace,
      // so 10000 units have room for 1250 of them in one unbroken token.
      return RepeatToSize(u"1.2/3-a.", size);
    case Input::kLongUrlToken:
      return Framed(u"http://", u"1.2/3-a.", u"", size);
    case Input::kHyphenRun:
      return Framed(u"1", u"-", u"2", size);
    case Input::kEmDashRun:
      // U+2014 is a single UTF-16 unit, as the hyphen is, so the two runs are comparable at equal
      // size.
      return Framed(u"1", u"\u2014", u"2", size);
    case Input::kSpacedHyphenRun:
      return Framed(u"1 ", u"-", u" 2", size);
    case Input::kDottedNumber:
      // One unit is held back for the closing digit, so that the number does not end in a dot.
      return RepeatToSize(u"1.", size - 1) + u"1";
    case Input::kSpaceColonRun:
      return RepeatToSize(u" :", size);
    case Input::kPunctuationRun:
      // Each of the three characters is a break for BM_Split: "!" and "?" are in kPrimaryBreaks,
      // ";" is in kSecondaryBreaks.
      return RepeatToSize(u"!?;", size);
  }
  return std::u16string();
}

const tarnwick_helper_char kPrimaryBreaks[] = u".?!";
const tarnwick_helper_char kSecondaryBreaks[] = u",;";

void BM_Split(benchmark::State& state, Input input) {
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  const auto text = ToCBuffer(MakeInput(input, size));
  // With null arrays and no capacity this call only yields the chunk count. Its other arguments
  // must match those of the timed call, or the arrays sized from the count may not fit.
  const int count = tarnwick_helper_split_for_synthesis(
      text.data(), kPrimaryBreaks, 400, kSecondaryBreaks, 200, 1, nullptr, nullptr, 0);
  // Keeps both arrays at one element or more, and keeps a negative count from turning into a huge
  // size in the casts below.
  const int capacity = count > 0 ? count : 1;
  std::vector<int> ends(static_cast<std::size_t>(capacity));
  std::vector<int> pauses(static_cast<std::size_t>(capacity));
  for (auto _ : state) {
    const int n =
        tarnwick_helper_split_for_synthesis(text.data(), kPrimaryBreaks, 400, kSecondaryBreaks, 200,
                                            1, ends.data(), pauses.data(), capacity);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(ends.data());
    // Makes the compiler assume that the written memory is read, so it cannot drop the stores into
    // the arrays.
    benchmark::ClobberMemory();
  }
  ReportPerUnit(state, size);
  state.counters["chunks"] = count;
}

void BM_Normalize(benchmark::State& state, Input input) {
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  const auto text = ToCBuffer(MakeInput(input, size));
  const int needed = tarnwick_helper_normalize_numeric(text.data(), nullptr, 0);
  // Returning here also keeps a negative result away from the cast below, where -1 would become
  // the largest std::size_t.
  if (needed <= 0) {
    state.SkipWithError("normalize_numeric failed");
    return;
  }
  std::vector<tarnwick_helper_char> out(static_cast<std::size_t>(needed));
  for (auto _ : state) {
    const int n = tarnwick_helper_normalize_numeric(text.data(), out.data(), needed);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  ReportPerUnit(state, size);
  state.counters["out_units"] = needed - 1;
}

// Only the inputs listed here are registered, and the compiler does not notice one that is left
// out.
const Input kAllInputs[] = {
    Input::kProse,        Input::kLongToken,     Input::kLongUrlToken,
    Input::kHyphenRun,    Input::kEmDashRun,     Input::kSpacedHyphenRun,
    Input::kDottedNumber, Input::kSpaceColonRun, Input::kPunctuationRun,
};

// Names come out as "<function>/<input>/<size>", which the run script groups.
const bool kRegistered = [] {
  // The lambda runs while kRegistered is initialized, before main, so the benchmarks exist when
  // the library starts running them. Nine inputs, two functions and two sizes make 36 runs.
  for (const Input input : kAllInputs) {
    benchmark::RegisterBenchmark((std::string("split/") + InputName(input)).c_str(), BM_Split,
                                 input)
        ->Arg(kSmall)
        ->Arg(kLarge)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("normalize/") + InputName(input)).c_str(),
                                 BM_Normalize, input)
        ->Arg(kSmall)
        ->Arg(kLarge)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
