/*
 * Supplies the arguments and standard output in UTF-8: on Windows through the wide command line
 * and the console's code page, elsewhere by a plain copy and no setup.
 */
#include "console_utf8.h"

#ifdef _WIN32
// windows.h first: shellapi.h relies on it.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <memory>

#include "utf8.h"
#endif

namespace tarnwick_tools {

#ifdef _WIN32

namespace {

std::string FromWide(const wchar_t* text) {
  std::u16string units;
  for (; *text != L'\0'; ++text) units += static_cast<char16_t>(*text);
  return Utf16ToUtf8(units);
}

}  // namespace

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  // The array and its strings are one block, released by a single LocalFree; count, not argc,
  // gives its length.
  std::unique_ptr<wchar_t*, decltype(&LocalFree)> wide(
      CommandLineToArgvW(GetCommandLineW(), &count), LocalFree);
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(FromWide(wide.get()[i]));
  return arguments;
}

void UseUtf8Output() {
  // Output already buffered is written under the old mode before the switch.
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
  SetConsoleOutputCP(CP_UTF8);
}

#else

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

void UseUtf8Output() {}

#endif

}  // namespace tarnwick_tools
