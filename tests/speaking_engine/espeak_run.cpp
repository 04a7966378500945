// Wine starts a Linux program given to CreateProcessW in a process of its
// own that Windows cannot see: it returns no process handle to wait on and
// no exit status, and a pipe given as standard output stays empty. So the
// engine starts /bin/sh, which runs espeak-ng with its output in a log file
// and then writes espeak-ng's exit status to a file named "status" (renamed
// into place, so that it is whole once it exists), and waits until that file
// appears, looking every few milliseconds; espeak-ng's own run takes tens of
// milliseconds at the least, so the look costs nothing that shows.
//
// Each run has a folder of its own, created new (never reused) in the
// account's temporary folder, which only that account can reach; the
// program runs in it and is given the files by plain names, so no path of
// the machine reaches the command line. The folder and its files are
// removed after the run.
#include "espeak_run.h"

#include <windows.h>

#include <array>

#include "wide_text.h"

namespace speaking_engine {

namespace {

constexpr wchar_t kTextFile[] = L"text.txt";
constexpr wchar_t kWavFile[] = L"speech.wav";
constexpr wchar_t kLogFile[] = L"espeak.log";
constexpr wchar_t kPartialStatusFile[] = L"status.part";
constexpr wchar_t kStatusFile[] = L"status";
constexpr std::array<const wchar_t*, 5> kRunFiles = {kTextFile, kWavFile, kLogFile,
                                                     kPartialStatusFile, kStatusFile};
// $0 is espeak-ng, "$@" its options and files.
constexpr char kScript[] =
    "exec </dev/null >espeak.log 2>&1; \"$0\" \"$@\"; "
    "echo $? >status.part && mv -f status.part status";
constexpr DWORD kPollMs = 5;
constexpr int kFolderAttempts = 100;
constexpr std::size_t kShownLogBytes = 2000;

// The system's text for an error code, with its number.
std::string ErrorText(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer != nullptr ? buffer : L"", length);
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
  return "error " + std::to_string(code) + (text.empty() ? "" : ": " + Narrow(text));
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()),
                                              &written, nullptr) &&
                                    written == bytes.size());
  CloseHandle(file);
  return ok;
}

// The whole file, or nothing when it cannot be read.
bool ReadWholeFile(const std::wstring& path, std::string& bytes) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  bool ok = GetFileSizeEx(file, &size) != 0;
  if (ok) {
    bytes.assign(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
      DWORD read = 0;
      ok = ReadFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &read,
                    nullptr) &&
           read > 0;
      done += read;
    }
  }
  CloseHandle(file);
  return ok;
}

// A folder of one run, removed with its files when it goes.
class RunFolder {
 public:
  RunFolder() {
    std::array<wchar_t, MAX_PATH + 1> temp{};
    const DWORD length = GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
    if (length == 0 || length > temp.size()) {
      fault_ = "the temporary folder is unknown (" + ErrorText(GetLastError()) + ")";
      return;
    }
    const std::wstring stem = std::wstring(temp.data(), length) + L"brivox_voice_" +
                              std::to_wstring(GetCurrentProcessId()) + L"_";
    for (int attempt = 0; attempt < kFolderAttempts; ++attempt) {
      const std::wstring candidate = stem + std::to_wstring(attempt);
      if (CreateDirectoryW(candidate.c_str(), nullptr)) {
        path_ = candidate;
        return;
      }
      if (GetLastError() != ERROR_ALREADY_EXISTS) {
        fault_ = "cannot create the folder " + Narrow(candidate) + " (" +
                 ErrorText(GetLastError()) + ")";
        return;
      }
    }
    fault_ = "no new folder could be created beside " + Narrow(stem);
  }

  ~RunFolder() {
    if (path_.empty()) return;
    for (const wchar_t* name : kRunFiles) DeleteFileW(File(name).c_str());
    RemoveDirectoryW(path_.c_str());
  }

  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const std::wstring& Path() const { return path_; }
  const std::string& Fault() const { return fault_; }
  std::wstring File(const wchar_t* name) const { return path_ + L"\\" + name; }

 private:
  std::wstring path_;
  std::string fault_;
};

std::wstring CommandLine(const std::string& espeak, const std::vector<std::string>& options) {
  std::wstring line =
      L"sh -c " + QuoteArgument(Widen(kScript)) + L" " + QuoteArgument(Widen(espeak));
  for (const std::string& option : options) line += L" " + QuoteArgument(Widen(option));
  line += L" -f " + QuoteArgument(kTextFile) + L" -w " + QuoteArgument(kWavFile);
  return line;
}

// What the run printed, for a fault's message.
std::string LogOf(const RunFolder& folder) {
  std::string log;
  if (!ReadWholeFile(folder.File(kLogFile), log) || log.empty()) return "it printed nothing";
  while (!log.empty() && (log.back() == '\n' || log.back() == '\r')) log.pop_back();
  if (log.size() > kShownLogBytes) log = log.substr(0, kShownLogBytes) + "...";
  return "it printed: " + log;
}

}  // namespace

std::wstring WindowsName(const std::string& linux_path) {
  std::wstring name = L"Z:" + Widen(linux_path);
  for (wchar_t& unit : name) {
    if (unit == L'/') unit = L'\\';
  }
  return name;
}

std::wstring QuoteArgument(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t unit : argument) {
    if (unit == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal except before a quote, where each is doubled
    // and the quote itself escaped.
    quoted.append(unit == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    quoted += unit;
    backslashes = 0;
  }
  quoted.append(backslashes * 2, L'\\');  // before the closing quote
  quoted += L'"';
  return quoted;
}

Rendering RenderSpeech(const std::string& espeak, const std::vector<std::string>& options,
                       const std::string& text, unsigned long limit_ms) {
  const RunFolder folder;
  if (!folder.Fault().empty()) return {{}, folder.Fault()};
  if (!WriteWholeFile(folder.File(kTextFile), text)) {
    return {
        {},
        "cannot write " + Narrow(folder.File(kTextFile)) + " (" + ErrorText(GetLastError()) + ")"};
  }
  std::wstring command_line = CommandLine(espeak, options);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const std::wstring shell = WindowsName(kShell);
  if (!CreateProcessW(shell.c_str(), command_line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                      nullptr, folder.Path().c_str(), &startup, &process)) {
    return {{}, "cannot start " + std::string(kShell) + " (" + ErrorText(GetLastError()) + ")"};
  }
  // Null under Wine for a Linux program; closed should a system give them.
  if (process.hThread != nullptr) CloseHandle(process.hThread);
  if (process.hProcess != nullptr) CloseHandle(process.hProcess);

  const ULONGLONG deadline = GetTickCount64() + limit_ms;
  std::string status;
  while (!ReadWholeFile(folder.File(kStatusFile), status)) {
    if (GetTickCount64() >= deadline) {
      return {
          {},
          espeak + " did not finish within " + std::to_string(limit_ms) + " ms; " + LogOf(folder)};
    }
    Sleep(kPollMs);
  }
  while (!status.empty() && (status.back() == '\n' || status.back() == '\r')) status.pop_back();
  if (status != "0") {
    return {{}, espeak + " ended with exit status " + status + "; " + LogOf(folder)};
  }
  Rendering rendering;
  if (!ReadWholeFile(folder.File(kWavFile), rendering.wav)) {
    rendering.fault = espeak + " wrote no " + Narrow(kWavFile) + "; " + LogOf(folder);
  }
  return rendering;
}

}  // namespace speaking_engine
