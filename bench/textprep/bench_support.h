// Input making and reporting shared by the benchmarks.
#ifndef TARNWICK_BENCH_BENCH_SUPPORT_H_
#define TARNWICK_BENCH_BENCH_SUPPORT_H_

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tarnwick_helper.h"

namespace tarnwick_bench {

// Repeats `pattern` until the text holds exactly `size` units.
inline std::u16string RepeatToSize(const std::u16string& pattern, std::size_t size) {
  std::u16string text;
  text.reserve(size + pattern.size());
  while (text.size() < size) text += pattern;
  text.resize(size);
  return text;
}

// `prefix` + `fill` repeated + `suffix`, `size` units in all.
inline std::u16string Framed(const std::u16string& prefix, const std::u16string& fill,
                             const std::u16string& suffix, std::size_t size) {
  const std::size_t middle =
      size > prefix.size() + suffix.size() ? size - prefix.size() - suffix.size() : 0;
  return prefix + RepeatToSize(fill, middle) + suffix;
}

// NUL-terminated copy of the text as the C interface takes it.
inline std::vector<tarnwick_helper_char> ToCBuffer(const std::u16string& text) {
  std::vector<tarnwick_helper_char> buffer(text.begin(), text.end());
  buffer.push_back(0);
  return buffer;
}

inline void ReportPerUnit(benchmark::State& state, std::size_t units) {
  const auto processed =
      static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(units);
  state.SetItemsProcessed(processed);
  state.counters["units"] = static_cast<double>(units);
  // Time per unit in nanoseconds: an inverted rate of (units * 1e-9) per
  // second. The console prints it with an "s" suffix; the number is ns.
  state.counters["ns_per_unit"] =
      benchmark::Counter(static_cast<double>(processed) * 1e-9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace tarnwick_bench

#endif  // TARNWICK_BENCH_BENCH_SUPPORT_H_
