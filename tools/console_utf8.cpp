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
  std::unique_ptr<wchar_t*, decltype(&LocalFree)> wide(
      CommandLineToArgvW(GetCommandLineW(), &count), LocalFree);
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(FromWide(wide.get()[i]));
  return arguments;
}

void UseUtf8Output() {
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
  SetConsoleOutputCP(CP_UTF8);
}

std::string DefaultProfilePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return "default_profile.json";
    if (length < path.size()) {
      path.resize(path.find_last_of(L"\\/", length) + 1);
      break;
    }
    path.resize(path.size() * 2);
  }
  return FromWide(path.c_str()) + "default_profile.json";
}

#else

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

void UseUtf8Output() {}

std::string DefaultProfilePath() { return TARNWICK_DEFAULT_PROFILE; }

#endif

}  // namespace tarnwick_tools
