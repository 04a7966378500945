// Prepares text the way a client does and shows each stage of the road:
// prepare with a profile, the text after the stress lexicon is finished, and
// the chunks for synthesis. With --trace it also shows the text after every
// preparation step that changed it.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "c_profile.h"
#include "console_utf8.h"
#include "pipeline.h"
#include "profile_json.h"
#include "tarnwick_helper.h"
#include "utf8.h"

namespace {

using tarnwick_tools::Utf16ToUtf8;
using tarnwick_tools::Utf8ToUtf16;

constexpr char16_t kPrimaryBreaks[] = u".?!";
constexpr int kPrimaryPause = 400;
constexpr char16_t kSecondaryBreaks[] = u",;:";
constexpr int kSecondaryPause = 200;

const char kUsage[] =
    "usage: tarnwick_cli [--profile FILE] [--single] [--trace] [TEXT...]\n"
    "  Reads TEXT (the arguments joined by spaces) or, without it or for \"-\",\n"
    "  standard input.\n"
    "  --profile FILE  profile in JSON (default: the profile shipped beside the tool)\n"
    "  --single        single-character mode\n"
    "  --trace         print the text after every preparation step that changed it\n"
    "Invisible units (controls, the join mark U+E000, lone surrogates) print as \\uXXXX.\n";

struct Options {
  std::string profile_path = tarnwick_tools::DefaultProfilePath();
  bool single_character = false;
  bool trace = false;
  std::string text;
  bool has_text = false;
};

bool ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--profile" && i + 1 < argc) {
      options.profile_path = argv[++i];
    } else if (arg == "--single") {
      options.single_character = true;
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--help" || arg == "-h" || (arg.rfind("--", 0) == 0 && arg != "--")) {
      return false;
    } else {
      if (arg == "--" && ++i >= argc) break;
      options.text += (options.has_text ? " " : "") + std::string(argv[i]);
      options.has_text = true;
    }
  }
  return true;
}

// The text as UTF-8, with units a terminal would not show written as \uXXXX.
std::string Visible(const std::u16string& text) {
  std::string out;
  std::u16string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                      text[i + 1] <= 0xDFFF;
    if (pair) {
      plain.append(text, i, 2);
      ++i;
    } else if (c < 0x20 || c == 0x7F || c == TARNWICK_HELPER_JOIN_MARK ||
               (c >= 0xD800 && c <= 0xDFFF)) {
      out += Utf16ToUtf8(plain);
      plain.clear();
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
      out += escape;
    } else {
      plain.push_back(c);
    }
  }
  return out + Utf16ToUtf8(plain);
}

const tarnwick_helper_char* C(const std::u16string& text) {
  return reinterpret_cast<const tarnwick_helper_char*>(text.c_str());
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

void PrintChunks(const std::u16string& text) {
  const auto split = [&](int* ends, int* pauses, int capacity) {
    return tarnwick_helper_split_for_synthesis(C(text), C(kPrimaryBreaks), kPrimaryPause,
                                               C(kSecondaryBreaks), kSecondaryPause, 1, ends,
                                               pauses, capacity);
  };
  const int count = split(nullptr, nullptr, 0);
  std::vector<int> ends(count), pauses(count);
  split(ends.data(), pauses.data(), count);
  std::cout << "chunks:    " << count << "\n";
  int start = 0;
  for (int j = 0; j < count; ++j) {
    std::cout << "  " << pauses[j] << "\t\"" << Visible(text.substr(start, ends[j] - start))
              << "\"\n";
    start = ends[j];
  }
}

}  // namespace

int main(int argc, char** argv) {
  tarnwick_tools::UseUtf8Output();
  std::vector<std::string> arguments = tarnwick_tools::Utf8Arguments(argc, argv);
  std::vector<char*> utf8_argv;
  for (std::string& argument : arguments) utf8_argv.push_back(argument.data());
  Options options;
  if (!ParseArguments(static_cast<int>(utf8_argv.size()), utf8_argv.data(), options)) {
    std::cerr << kUsage;
    return 2;
  }
  if (!options.has_text || options.text == "-") {
    options.text.assign(std::istreambuf_iterator<char>(std::cin), {});
  }

  std::unique_ptr<tarnwick_helper_profile, void (*)(tarnwick_helper_profile*)> profile(
      tarnwick_helper_profile_create(), tarnwick_helper_profile_destroy);
  try {
    tarnwick_tools::LoadProfile(options.profile_path, profile.get());
  } catch (const tarnwick_tools::ProfileError& e) {
    std::cerr << "tarnwick_cli: profile " << e.what() << "\n";
    return 1;
  }

  const std::u16string input = Utf8ToUtf16(options.text);
  std::cout << "input:     " << Visible(input) << "\n";
  if (options.trace) {
    std::u16string last = input;
    tarnwick_helper::PrepareWithTrace(input, profile->profile, options.single_character,
                                      [&](std::string_view step, const std::u16string& text) {
                                        if (text == last) return;
                                        std::cout << "  " << step << ": " << Visible(text) << "\n";
                                        last = text;
                                      });
  }
  const std::u16string prepared = Fetch([&](tarnwick_helper_char* out, int capacity) {
    return tarnwick_helper_prepare(profile.get(), C(input), options.single_character, out,
                                   capacity);
  });
  std::cout << "prepared:  " << Visible(prepared) << "\n";
  const std::u16string finished = Fetch([&](tarnwick_helper_char* out, int capacity) {
    return tarnwick_helper_finish_after_rulex(C(prepared), out, capacity);
  });
  std::cout << "finished:  " << Visible(finished) << "\n";
  PrintChunks(finished);
  return 0;
}
