// The profile the tool prepares with: the library's built-in default, then
// each profile document given, layered in order through the library's loader.
#ifndef TARNWICK_TOOLS_CLI_PROFILES_H_
#define TARNWICK_TOOLS_CLI_PROFILES_H_

#include <optional>
#include <ostream>
#include <string>

#include "cli_options.h"
#include "tarnwick_helper.h"

namespace tarnwick_tools {

// The whole content of a file, or nothing and `fault` the system's reason
// ("No such file or directory", "Is a directory").
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& fault);

// Fills `profile` as the options say and writes every message, each line
// headed by its file's name, to `report`. False when a file could not be
// read or a document has an error (with strict, also a warning); reading
// goes on through every file, so that all their messages are listed.
bool BuildProfile(const CliOptions& options, tarnwick_helper_profile* profile,
                  std::ostream& report);

}  // namespace tarnwick_tools

#endif  // TARNWICK_TOOLS_CLI_PROFILES_H_
