// Prepares text the way a client does, through the library's C interface
// alone, and shows each stage of the road: prepare with a profile, the text
// after the stress lexicon is finished, and the chunks for synthesis. With
// --trace it also shows the text after every preparation step that changed
// it, with --explain every change and the entry or rule that made it;
// --check only checks profile documents. See kUsage for every option.
#include <clocale>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "cli_options.h"
#include "cli_profiles.h"
#include "cli_report.h"
#include "console_utf8.h"
#include "tarnwick_helper.h"
#include "utf8.h"

namespace {

using tarnwick_tools::Chunk;
using tarnwick_tools::CliOptions;
using tarnwick_tools::DecodeUtf8;
using tarnwick_tools::TextReport;
using tarnwick_tools::TraceStep;

constexpr int kDataError = 1;
constexpr int kUsageError = 2;

const tarnwick_helper_char* C(const std::u16string& text) {
  return reinterpret_cast<const tarnwick_helper_char*>(text.c_str());
}

const char16_t* Units(const tarnwick_helper_char* text) {
  return reinterpret_cast<const char16_t*>(text);
}

// Calls a text-returning entry point twice: once for the size, once for the text.
template <typename Call>
std::u16string Fetch(Call call) {
  const int size = call(nullptr, 0);
  if (size <= 0) return u"";
  std::u16string out(static_cast<std::size_t>(size), u'\0');
  call(reinterpret_cast<tarnwick_helper_char*>(out.data()), size);
  out.resize(static_cast<std::size_t>(size) - 1);
  return out;
}

std::vector<Chunk> Split(const std::u16string& text, const CliOptions& options) {
  const auto split = [&](int* ends, int* pauses, int capacity) {
    return tarnwick_helper_split_for_synthesis_ex(
        C(text), C(options.primary_breaks), options.primary_pause, C(options.secondary_breaks),
        options.secondary_pause, options.accept_decimal_marks ? 1 : 0,
        options.keep_words ? TARNWICK_HELPER_SPLIT_KEEP_WORDS : 0, ends, pauses, capacity);
  };
  const int count = split(nullptr, nullptr, 0);
  std::vector<int> ends(static_cast<std::size_t>(count)), pauses(ends.size());
  split(ends.data(), pauses.data(), count);
  std::vector<Chunk> chunks;
  int start = 0;
  for (std::size_t j = 0; j < ends.size(); ++j) {
    chunks.push_back(Chunk{text.substr(start, ends[j] - start), ends[j], pauses[j]});
    start = ends[j];
  }
  return chunks;
}

// Collects the steps of a traced preparation that changed the text.
void RecordStep(void* context, const char* step, const tarnwick_helper_char* text) {
  auto& steps = *static_cast<std::vector<TraceStep>*>(context);
  const std::u16string result(Units(text));
  if (!steps.empty() && steps.back().text == result) return;
  steps.push_back(TraceStep{step, result});
}

TextReport Run(const std::u16string& input, const tarnwick_helper_profile* profile,
               const CliOptions& options) {
  TextReport report;
  report.input = input;
  const bool prepare = !options.finish_only && !options.split_only;
  std::u16string text = input;
  if (prepare) {
    std::vector<TraceStep> steps;
    text = Fetch([&](tarnwick_helper_char* out, int capacity) {
      steps.assign(1, TraceStep{"input", input});  // each call traces afresh
      return options.trace
                 ? tarnwick_helper_prepare_traced(profile, C(input), options.single_character,
                                                  RecordStep, &steps, out, capacity)
                 : tarnwick_helper_prepare(profile, C(input), options.single_character, out,
                                           capacity);
    });
    if (options.trace) report.trace.emplace(steps.begin() + 1, steps.end());
    if (options.explain) {
      report.explanation = Fetch([&](tarnwick_helper_char* out, int capacity) {
        return tarnwick_helper_prepare_explained(profile, C(input), options.single_character, out,
                                                 capacity);
      });
    }
    report.prepared = text;
  }
  if (prepare || options.finish_only) {
    text = Fetch([&](tarnwick_helper_char* out, int capacity) {
      return tarnwick_helper_finish_after_rulex(C(text), out, capacity);
    });
    report.finished = text;
  }
  if (prepare || options.split_only) report.chunks = Split(text, options);
  return report;
}

// The texts to prepare: the arguments joined by spaces, or standard input;
// with --lines, each line of it. Nothing when the input is not UTF-8.
std::optional<std::vector<std::u16string>> ReadTexts(const CliOptions& options) {
  std::string bytes;
  std::string source = "standard input";
  if (options.from_standard_input || options.text.empty()) {
    bytes.assign(std::istreambuf_iterator<char>(std::cin), {});
  } else {
    source = "the text";
    for (const std::string& part : options.text) bytes += (bytes.empty() ? "" : " ") + part;
  }
  std::size_t offset = 0;
  const std::optional<std::u16string> whole = DecodeUtf8(bytes, offset);
  if (!whole) {
    std::cerr << "tarnwick_cli: " << source << ": not valid UTF-8 at byte " << offset
              << " (is it in another encoding?)\n";
    return std::nullopt;
  }
  if (!options.lines) return std::vector<std::u16string>{*whole};
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  while (start < whole->size()) {
    std::size_t end = whole->find(u'\n', start);
    if (end == std::u16string::npos) end = whole->size();
    std::u16string line = whole->substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  tarnwick_tools::UseUtf8Output();
  std::vector<std::string> arguments = tarnwick_tools::Utf8Arguments(argc, argv);
  std::vector<char*> utf8_argv;
  for (std::string& argument : arguments) utf8_argv.push_back(argument.data());
  CliOptions options;
  try {
    options = tarnwick_tools::ParseCommandLine(static_cast<int>(utf8_argv.size()),
                                               utf8_argv.data());
  } catch (const tarnwick_tools::UsageError& e) {
    std::cerr << "tarnwick_cli: " << e.what() << "\nTry 'tarnwick_cli --help'.\n";
    return kUsageError;
  }
  if (options.help) {
    std::cout << tarnwick_tools::kUsage;
    return 0;
  }
  if (options.version) {
    // The library's own answer, which a build mixing versions would show.
    std::cout << "tarnwick_cli " << TARNWICK_VERSION << "\nTarnwick_helper "
              << tarnwick_helper_version() << "\n";
    return 0;
  }
  // As Unix tools do: the environment's locale unless one is named. The
  // library classifies characters beyond Latin and Russian by it.
  const char* locale = std::setlocale(LC_ALL, options.locale ? options.locale->c_str() : "");
  if (locale == nullptr && options.locale) {
    std::cerr << "tarnwick_cli: --locale: this system has no locale \"" << *options.locale
              << "\"\n";
    return kUsageError;
  }
  const std::string locale_name = std::setlocale(LC_CTYPE, nullptr);

  std::unique_ptr<tarnwick_helper_profile, void (*)(tarnwick_helper_profile*)> profile(
      tarnwick_helper_profile_create(), tarnwick_helper_profile_destroy);
  const bool sound =
      tarnwick_tools::BuildProfile(options, profile.get(), options.check ? std::cout : std::cerr);
  if (options.check) return sound ? 0 : kDataError;
  if (!sound) return kDataError;

  const std::optional<std::vector<std::u16string>> texts = ReadTexts(options);
  if (!texts) return kDataError;
  if (options.trace && !options.json) std::cout << "locale:    " << locale_name << "\n";
  for (const std::u16string& text : *texts) {
    const TextReport report = Run(text, profile.get(), options);
    if (options.json) {
      tarnwick_tools::WriteJson(report, locale_name, std::cout);
    } else {
      tarnwick_tools::WritePlain(report, std::cout);
    }
  }
  return 0;
}
