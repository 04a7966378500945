/*
 * Turns the command line into a CliOptions. ParseCommandLine makes one pass over the arguments, in
 * which an option that takes a value has ValueOf move the shared index on, and PauseOf, BreaksOf
 * and SwitchOf check and convert values. Combinations are judged only after the pass, so the order
 * of the arguments doesn't matter to them. Faults found here are thrown as a UsageError, and
 * nothing is read or printed.
 */
#include "cli_options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "utf8.h"

namespace tarnwick_tools {

// Plain text with no tie to the parser below: a new option, or a changed default, has to be
// written here as well.
const char kUsage[] =
    "usage: tarnwick_cli [OPTION...] [--] [TEXT...]\n"
    "Prepares TEXT (the arguments joined by spaces; without any, or for \"-\",\n"
    "standard input) as the library does for a client, and prints the prepared\n"
    "text (what the stress lexicon receives), the text after finishing (as if\n"
    "the lexicon changed nothing) and the chunks for synthesis with their pauses.\n"
    "\n"
    "Profile:\n"
    "  --profile FILE      a profile document (JSON), layered over the built-in\n"
    "                      default; repeat it to layer several, in order\n"
    "  --no-default        start from an empty profile instead of the default\n"
    "  --check             only check the profiles: list every error and warning,\n"
    "                      and a note for each entry a layer changes;\n"
    "                      exit 1 when a profile has an error\n"
    "  --strict            warnings count as errors (with --check and when loading)\n"
    "Steps:\n"
    "  --single            single-character mode\n"
    "  --finish            only finish the text (as it comes back from the lexicon)\n"
    "  --split             only cut the text into chunks (with --finish: finish, then cut)\n"
    "  --primary-breaks CHARS    cut after these, default \".?!\"\n"
    "  --primary-pause MS        their pause, default 400 (0 or less: no cuts)\n"
    "  --secondary-breaks CHARS  cut after these, default \",;:\"\n"
    "  --secondary-pause MS      their pause, default 200 (0 or less: no cuts)\n"
    "  --decimal-marks 0|1       1 (default): ',' and '.' between digits count as\n"
    "                            number separators, cut with pause 0\n"
    "  --keep-words 0|1          1 (default): no cut directly before a letter or a\n"
    "                            digit, so www.example.org, т.е. and 3.14 stay whole\n"
    "Input and output:\n"
    "  --lines             each line of the input is a text of its own\n"
    "  --json              one JSON object per text, one a line\n"
    "  --trace             also the text after every preparation step that changed it\n"
    "  --explain           also every change preparing made, one a line, with the\n"
    "                      profile entry (list[index] \"key\" → \"value\") or the\n"
    "                      built-in rule that made it and the span of the input\n"
    "                      it stands for (with --json: the library's document)\n"
    "  --locale NAME       classify characters in this locale (default: the\n"
    "                      environment's, as set by LC_ALL, LC_CTYPE or LANG)\n"
    "  --help              this text\n"
    "  --version           the versions of the tool and of the library it runs\n"
    "Invisible units (controls, the join mark U+E000) print as \\uXXXX.\n"
    "Exit status: 0 done, 1 a fault in a profile or the input, 2 a usage error.\n";

namespace {

// Reads the value of the option at argv[i], which must follow it.
class Arguments {
 public:
  Arguments(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

  // The index is a reference, so the loop's own step then passes over the value. The next argument
  // is taken as it stands, even with a leading '-': "--primary-pause -5" gives -5. The pointer
  // returned is argv's own, not a copy.
  const char* ValueOf(int& i) const {
    if (i + 1 >= argc_) throw UsageError(std::string(argv_[i]) + " needs a value");
    return argv_[++i];
  }

 private:
  int argc_;
  const char* const* argv_;
};

int PauseOf(const std::string& option, const char* value) {
  // strtol sets errno only on failure and never clears it, so an old ERANGE would reject a good
  // number.
  errno = 0;
  char* end = nullptr;
  const long pause = std::strtol(value, &end, 10);
  // An empty value leaves end at the start, and "400ms" leaves it at the 'm'. The int limits
  // matter where long is wider: 3000000000 fits a 64-bit long but not a 32-bit int. Negative
  // numbers pass, since 0 or less means no cuts.
  if (end == value || *end != '\0' || errno == ERANGE || pause < INT_MIN || pause > INT_MAX) {
    throw UsageError(option + ": \"" + value + "\" is not a whole number of milliseconds");
  }
  return static_cast<int>(pause);
}

std::u16string BreaksOf(const std::string& option, const char* value) {
  std::size_t offset = 0;
  std::optional<std::u16string> breaks = DecodeUtf8(value, offset);
  if (!breaks) {
    throw UsageError(option + ": not valid UTF-8 at byte " + std::to_string(offset));
  }
  return *breaks;
}

// Just the exact strings count: "01", "true" and an empty value are refused rather than read as a
// switch.
bool SwitchOf(const std::string& option, const std::string& value) {
  if (value == "0") return false;
  if (value == "1") return true;
  throw UsageError(option + ": expected 0 or 1, not \"" + value + "\"");
}

}  // namespace

CliOptions ParseCommandLine(int argc, const char* const* argv) {
  CliOptions options;
  const Arguments arguments(argc, argv);
  bool only_text = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // After "--" each argument is text, even "--json" or "-"; before it, a lone "-" asks for
    // standard input. An empty argument is text too, so it counts as TEXT in the checks below.
    if (only_text || arg == "-" || arg.empty() || arg[0] != '-') {
      if (arg == "-" && !only_text) {
        options.from_standard_input = true;
      } else {
        options.text.push_back(arg);
      }
    } else if (arg == "--") {
      only_text = true;
    } else if (arg == "--profile") {
      // Appended, since the order given is the order of layering.
      options.profiles.emplace_back(arguments.ValueOf(i));
    } else if (arg == "--no-default") {
      options.use_default = false;
    } else if (arg == "--check") {
      options.check = true;
    } else if (arg == "--strict") {
      options.strict = true;
    } else if (arg == "--single") {
      options.single_character = true;
    } else if (arg == "--finish") {
      options.finish_only = true;
    } else if (arg == "--split") {
      options.split_only = true;
    } else if (arg == "--primary-breaks") {
      // Assigned, so when the option is repeated the last value wins.
      options.primary_breaks = BreaksOf(arg, arguments.ValueOf(i));
    } else if (arg == "--primary-pause") {
      options.primary_pause = PauseOf(arg, arguments.ValueOf(i));
    } else if (arg == "--secondary-breaks") {
      options.secondary_breaks = BreaksOf(arg, arguments.ValueOf(i));
    } else if (arg == "--secondary-pause") {
      options.secondary_pause = PauseOf(arg, arguments.ValueOf(i));
    } else if (arg == "--decimal-marks") {
      options.accept_decimal_marks = SwitchOf(arg, arguments.ValueOf(i));
    } else if (arg == "--keep-words") {
      options.keep_words = SwitchOf(arg, arguments.ValueOf(i));
    } else if (arg == "--lines") {
      options.lines = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--explain") {
      options.explain = true;
    } else if (arg == "--locale") {
      options.locale = arguments.ValueOf(i);
    } else if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so a later unknown option or a bad combination still throws.
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else {
      // A text such as "-5" ends up here unless "--" comes before it.
      throw UsageError("unknown option " + arg + " (a text that starts with '-' goes after --)");
    }
  }
  // Texts after "--" count too, so "- -- abc" is refused.
  if (options.from_standard_input && !options.text.empty()) {
    throw UsageError("- (standard input) and a TEXT argument cannot both be given");
  }
  if (options.check && (options.from_standard_input || !options.text.empty())) {
    throw UsageError("--check takes no TEXT");
  }
  // --finish and --split may stand together, which finishes and then cuts; either one clashes with
  // the three options checked from here on.
  if (options.single_character && (options.finish_only || options.split_only)) {
    throw UsageError("--single prepares, and --finish and --split leave preparing out");
  }
  if (options.trace && (options.finish_only || options.split_only)) {
    throw UsageError("--trace shows preparing, which --finish and --split leave out");
  }
  if (options.explain && (options.finish_only || options.split_only)) {
    throw UsageError("--explain shows preparing, which --finish and --split leave out");
  }
  return options;
}

}  // namespace tarnwick_tools
