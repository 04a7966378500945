// What the command-line tool needs from the platform to speak UTF-8 on both
// sides: its arguments and its output. Elsewhere than Windows both already are.
#ifndef TARNWICK_TOOLS_CONSOLE_UTF8_H_
#define TARNWICK_TOOLS_CONSOLE_UTF8_H_

#include <string>
#include <vector>

namespace tarnwick_tools {

// The program's arguments, the program's name first, in UTF-8. On Windows
// they are read again from the UTF-16 command line: argv holds them in the
// ANSI code page, which loses every character it lacks (Cyrillic, under most
// settings).
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// On Windows: standard output passes UTF-8 bytes through unchanged (no line
// end translation) and a console shows them as UTF-8.
void UseUtf8Output();

}  // namespace tarnwick_tools

#endif  // TARNWICK_TOOLS_CONSOLE_UTF8_H_
