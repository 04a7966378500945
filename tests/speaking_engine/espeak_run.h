// Running espeak-ng from the engine, under Wine, to render one text.
#ifndef TESTS_SPEAKING_ENGINE_ESPEAK_RUN_H_
#define TESTS_SPEAKING_ENGINE_ESPEAK_RUN_H_

#include <string>
#include <vector>

namespace speaking_engine {

// The shell that starts espeak-ng.
inline constexpr char kShell[] = "/bin/sh";
// espeak-ng by its Linux path, unless the environment names another.
inline constexpr char kDefaultEspeak[] = "/usr/bin/espeak-ng";

// The name Wine gives a Linux path ("/usr/bin/x" is "Z:\usr\bin\x").
std::wstring WindowsName(const std::string& linux_path);

// A command-line argument as CommandLineToArgvW (and Wine's start of a Linux
// program) reads it back: as it is when it has no space, tab or quote, else
// in quotes with its quotes and the backslashes before them escaped.
std::wstring QuoteArgument(const std::wstring& argument);

struct Rendering {
  std::string wav;    // the file espeak-ng wrote
  std::string fault;  // empty on success
};

// Has `espeak` (a Linux path) speak `text` (UTF-8) with `options`, and
// returns the WAV file it wrote, or what went wrong: the run's exit status
// and what it printed. The text goes in a file, never on the command line.
// `limit_ms` bounds the wait.
Rendering RenderSpeech(const std::string& espeak, const std::vector<std::string>& options,
                       const std::string& text, unsigned long limit_ms);

}  // namespace speaking_engine

#endif  // TESTS_SPEAKING_ENGINE_ESPEAK_RUN_H_
