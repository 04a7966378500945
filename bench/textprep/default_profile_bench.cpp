// The built-in default profile against an earlier one, in one run: compiling
// it, the memory its compiled form holds, and preparing English-heavy text
// with it (a synthetic page of Russian with English words, names in code,
// files, versions and prices, and the real text of TARNWICK_BENCH_TEXT when
// set). The earlier profile is a document TARNWICK_BENCH_PREVIOUS_PROFILE
// names (bench/textprep/run.sh takes the one of the commit it is given), read
// by this library: what it leaves off (English words, say) runs no step, so
// it prepares as the library did before those steps came.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <utility>

#include "bench_support.h"
#include "pipeline/pipeline.h"
#include "profile/profile_document.h"
#include "profile/working_profile.h"
#include "tarnwick_helper.h"
#include "utf8.h"

namespace {

// Bytes allocated since the start, for the memory of a compiled profile.
std::atomic<std::size_t> allocated{0};

}  // namespace

void* operator new(std::size_t size) {
  allocated += size;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using tarnwick_bench::RepeatToSize;
using tarnwick_helper::Profile;
using tarnwick_helper::WorkingProfile;

const char16_t kEnglishHeavy[] =
    u"Откройте Settings и нажмите Download, затем Update: the latest version 4.2.1 "
    u"исправляет bug в getUserName() и max_value. Файлы script.py, notes.txt и "
    u"report.pdf лежат на сервере 172.16.254.3. Подписка стоит $30 или €25, "
    u"в 2019 г. она стоила 100 ₽. Good morning, sunshine! A long journey through "
    u"the mountains, whisper of the wind, awesome weather and beautiful music. ";

std::string ReadFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::u16string ReadUtf8(const char* path) {
  std::size_t bad_offset = 0;
  return tarnwick_tools::DecodeUtf8(ReadFile(path), bad_offset).value_or(std::u16string());
}

// `document` read over an empty profile.
Profile Contents(const std::string& document) {
  tarnwick_helper::ProfileEdit edit =
      tarnwick_helper::ReadProfileDocument(document, tarnwick_helper::ReadingOptions(), Profile(), {});
  if (tarnwick_helper::HasErrors(edit.messages)) {
    std::fprintf(stderr, "a profile document has errors\n");
    std::exit(1);
  }
  return std::move(edit.result);
}

void Compile(benchmark::State& state, const Profile& profile) {
  const std::size_t before = allocated;
  { const WorkingProfile probe(profile); }
  state.counters["compiled_bytes"] = static_cast<double>(allocated - before);
  for (auto _ : state) {
    const WorkingProfile compiled(profile);
    benchmark::DoNotOptimize(&compiled);
  }
}

void Prepare(benchmark::State& state, const WorkingProfile& profile, const std::u16string& text) {
  for (auto _ : state) {
    const std::u16string prepared = tarnwick_helper::PrepareCompiled(text, profile, false);
    benchmark::DoNotOptimize(prepared.data());
  }
  tarnwick_bench::ReportPerUnit(state, text.size());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const char* previous_path = std::getenv("TARNWICK_BENCH_PREVIOUS_PROFILE");
  if (previous_path == nullptr) {
    std::fprintf(stderr, "set TARNWICK_BENCH_PREVIOUS_PROFILE to an earlier default profile\n");
    return 1;
  }
  const Profile current = Contents(tarnwick_helper::kDefaultProfileJson);
  const Profile previous = Contents(ReadFile(previous_path));
  const WorkingProfile current_compiled(current);
  const WorkingProfile previous_compiled(previous);

  const std::u16string page = RepeatToSize(kEnglishHeavy, 20000);
  const char* text_path = std::getenv("TARNWICK_BENCH_TEXT");
  const std::u16string real = text_path ? ReadUtf8(text_path) : std::u16string();
  const struct {
    const char* name;
    const Profile& profile;
    const WorkingProfile& compiled;
  } profiles[] = {{"current", current, current_compiled}, {"previous", previous, previous_compiled}};
  for (const auto& p : profiles) {
    benchmark::RegisterBenchmark((std::string("compile/") + p.name).c_str(),
                                 [&p](benchmark::State& state) { Compile(state, p.profile); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("english_page/") + p.name).c_str(),
                                 [&p, &page](benchmark::State& state) {
                                   Prepare(state, p.compiled, page);
                                 })
        ->Unit(benchmark::kMillisecond);
    if (!real.empty()) {
      benchmark::RegisterBenchmark((std::string("real_text/") + p.name).c_str(),
                                   [&p, &real](benchmark::State& state) {
                                     Prepare(state, p.compiled, real);
                                   })
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
