// The command line of tarnwick_cli: what each option sets, its defaults, and
// the usage text.
#ifndef TARNWICK_TOOLS_CLI_OPTIONS_H_
#define TARNWICK_TOOLS_CLI_OPTIONS_H_

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarnwick_tools {

struct CliOptions {
  std::vector<std::string> profiles;  // in the order given, layered
  bool use_default = true;
  bool check = false;
  bool strict = false;
  bool single_character = false;
  bool trace = false;
  bool explain = false;
  bool json = false;
  bool lines = false;
  bool finish_only = false;
  bool split_only = false;
  std::u16string primary_breaks = u".?!";
  int primary_pause = 400;
  std::u16string secondary_breaks = u",;:";
  int secondary_pause = 200;
  bool accept_decimal_marks = true;
  bool keep_words = true;
  std::optional<std::string> locale;  // none: the environment's
  bool help = false;
  bool version = false;
  std::vector<std::string> text;  // the arguments that make the text
  bool from_standard_input = false;
};

// A command line the tool cannot run; the message names the option.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

CliOptions ParseCommandLine(int argc, const char* const* argv);

extern const char kUsage[];

}  // namespace tarnwick_tools

#endif  // TARNWICK_TOOLS_CLI_OPTIONS_H_
