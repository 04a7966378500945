/*
 * Runs a host program as a child process for end-to-end tests and gathers what it prints and
 * sends. HostProcess::Start launches the child and gives the read ends of its stdout and stderr to
 * Collectors, whose threads split the bytes into items. Once the process id is known, the test can
 * open two named pipes, one to write to the host and one whose messages a third Collector reads.
 * The test thread and the reader threads meet in Collector's mutex and condition variable, through
 * which the Wait methods sleep. WaitExit comes last, since it waits for the readers to reach the
 * end of their streams.
 */
#include "host_session.h"

#include <algorithm>
#include <cwctype>

namespace host_test {

namespace {

// Size of one read, 1 MiB. Longer pipe messages still arrive whole, because Collector::Run joins
// their parts.
constexpr DWORD kReadChunk = 1 << 20;

// Tests both empty values because Win32 uses both: CreateFileW fails with INVALID_HANDLE_VALUE,
// while a zeroed PROCESS_INFORMATION holds null. Resetting the caller's variable makes a second
// call do nothing.
void CloseIfOpen(HANDLE& handle) {
  if (handle != INVALID_HANDLE_VALUE && handle != nullptr) CloseHandle(handle);
  handle = INVALID_HANDLE_VALUE;
}

std::wstring FormatSystemMessage(DWORD code, DWORD language) {
  wchar_t* buffer = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
  // through this argument, hence the cast of a pointer to a pointer. That memory must go back
  // through LocalFree.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, language, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text;
  if (length > 0 && buffer != nullptr) text.assign(buffer, length);
  if (buffer != nullptr) LocalFree(buffer);
  return text;
}

// Ignores case because Windows treats environment variable names that way.
bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::towupper(text[i]) != std::towupper(prefix[i])) return false;
  }
  return true;
}

// The current environment without our stand-in's variables, plus `extra`, as
// a block for CreateProcessW.
std::wstring EnvironmentBlock(const std::vector<EnvironmentEntry>& extra) {
  std::wstring block;
  wchar_t* strings = GetEnvironmentStringsW();
  for (const wchar_t* entry = strings; entry && *entry; entry += wcslen(entry) + 1) {
    const std::wstring text(entry);
    if (StartsWithNoCase(text, L"BRIVOX_FAKE_")) continue;
    block += text;
    // Appended as a single character: a string literal holding only a NUL would count as empty and
    // add nothing.
    block += L'\0';
  }
  if (strings) FreeEnvironmentStringsW(strings);
  for (const EnvironmentEntry& e : extra) {
    block += e.name + L"=" + e.value;
    block += L'\0';
  }
  // An empty entry ends the block, so A=1 and B=2 become "A=1", NUL, "B=2", NUL, NUL.
  block += L'\0';
  return block;
}

// A pipe whose write end the child inherits; the read end stays ours.
bool ChildOutputPipe(HANDLE& read_end, HANDLE& write_end) {
  if (!CreatePipe(&read_end, &write_end, nullptr, 0)) return false;
  return SetHandleInformation(write_end, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT) != 0;
}

}  // namespace

// Converts in two passes, the first only measuring. The length is passed explicitly, so no
// terminator is counted and embedded NULs survive. Empty text returns early because the API
// reports a length of zero as an error.
std::wstring Widen(std::string_view text) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

std::string Narrow(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

// Turns "/tmp/a" into "Z:\tmp\a". A path without a leading slash only has its separators changed.
std::wstring WindowsPath(const std::string& path) {
  std::wstring out = Widen(path);
  std::replace(out.begin(), out.end(), L'/', L'\\');
  if (!path.empty() && path[0] == '/') out = L"Z:" + out;
  return out;
}

// Asks for US English first so that messages read the same on differently localised systems, then
// for whatever language the system finds. A code without any text, say 12345, gives "winapi error
// #12345".
std::string SystemErrorText(DWORD code) {
  std::wstring text = FormatSystemMessage(code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
  if (text.empty()) text = FormatSystemMessage(code, 0);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
  if (text.empty()) return "winapi error #" + std::to_string(code);
  return Narrow(text);
}

std::string Base64(std::string_view bytes) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // Written as i + 2 < size because size() - 2 would wrap around for inputs shorter than two
  // bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                       static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One or two bytes are left over and padded to four characters: "Ma" gives v = 0x4D6100, indices
  // 19, 22 and 4, so "TWE=", while "M" alone gives "TQ==".
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    // Without the cast, bytes from 0x80 up could be negative and index outside the table.
    const auto b = static_cast<unsigned char>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// The join returns only when Run's read fails, so the writing side must be gone by then. The
// handle is closed after the join because the thread reads from it until it ends.
Collector::~Collector() {
  if (thread_.joinable()) thread_.join();
  CloseIfOpen(handle_);
}

// Takes over the handle, which the destructor closes. Both fields are set before the thread
// exists, so Run sees them without locking.
void Collector::Start(HANDLE handle, Mode mode) {
  handle_ = handle;
  mode_ = mode;
  thread_ = std::thread([this] { Run(); });
}

// Runs on the reader thread. The callback is called before the lock is taken, so it may call
// methods such as Count, but the item is not in the list yet. With keep_ off, items reach only the
// callback and the waits never see them.
void Collector::Add(std::string item) {
  if (on_item_) on_item_(item);
  std::lock_guard<std::mutex> lock(mutex_);
  if (keep_) items_.push_back(std::move(item));
  changed_.notify_all();
}

void Collector::Run() {
  std::vector<char> buffer(kReadChunk);
  std::string message;  // a pipe message longer than the buffer, so far
  for (;;) {
    DWORD read = 0;
    const BOOL ok = ReadFile(handle_, buffer.data(), kReadChunk, &read, nullptr);
    const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    // ERROR_MORE_DATA means the buffer was filled by part of a message, so it isn't the end. Other
    // errors, such as the broken pipe once the last writer has closed, finish the loop.
    if (!ok && error != ERROR_MORE_DATA) break;
    if (mode_ == Mode::kMessages) {
      message.append(buffer.data(), read);
      // A message of 1.5 MiB takes two reads: the first returns 1 MiB with ERROR_MORE_DATA, the
      // second the rest with success, and only then is it added.
      if (error == ERROR_MORE_DATA) continue;
      Add(std::move(message));
      message.clear();
      continue;
    }
    // Reads can stop in the middle of a line, so the unfinished part waits here for the next one:
    // "ab\ncd" adds "ab" and keeps "cd". A '\r' before the newline stays in the item.
    partial_.append(buffer.data(), read);
    for (std::size_t end; (end = partial_.find('\n')) != std::string::npos;) {
      std::string line = partial_.substr(0, end);
      partial_.erase(0, end + 1);
      Add(std::move(line));
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  ended_ = true;
  changed_.notify_all();
}

std::vector<std::string> Collector::Items() {
  std::lock_guard<std::mutex> lock(mutex_);
  return items_;
}

std::size_t Collector::Count() {
  std::lock_guard<std::mutex> lock(mutex_);
  return items_.size();
}

bool Collector::Ended() {
  std::lock_guard<std::mutex> lock(mutex_);
  return ended_;
}

// Text after the last newline, which never becomes an item of its own.
std::string Collector::Tail() {
  std::lock_guard<std::mutex> lock(mutex_);
  return partial_;
}

// The condition runs with the mutex held, so it must not call methods of this Collector that lock
// it.
bool Collector::WaitFor(const std::function<bool(const std::vector<std::string>&)>& done,
                        std::chrono::milliseconds timeout) {
  // Nothing more comes once the stream has ended.
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait_for(lock, timeout, [&] { return ended_ || done(items_); });
  // Checked again because the wait also ends on timeout or at the end of the stream; the result
  // tells whether the condition holds, not why the wait stopped.
  return done(items_);
}

bool Collector::WaitCount(std::size_t count, std::chrono::milliseconds timeout) {
  return WaitFor([count](const std::vector<std::string>& items) { return items.size() >= count; },
                 timeout);
}

bool Collector::WaitEnd(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return ended_; });
}

// Closing the input first lets a host that reads it see the end and quit by itself within ten
// seconds, before it is killed. The Collectors are destroyed after this body, and their joins need
// the process to be gone.
HostProcess::~HostProcess() {
  CloseIfOpen(input_);
  if (process_.hProcess != nullptr) {
    if (!exited_ && WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0) {
      TerminateProcess(process_.hProcess, 99);
      WaitForSingleObject(process_.hProcess, INFINITE);
    }
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
  }
}

bool HostProcess::Start(const std::wstring& exe, const std::wstring& directory,
                        const std::vector<EnvironmentEntry>& environment, std::string& error) {
  HANDLE out_read = INVALID_HANDLE_VALUE, out_write = INVALID_HANDLE_VALUE;
  HANDLE err_read = INVALID_HANDLE_VALUE, err_write = INVALID_HANDLE_VALUE;
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  // The child's standard input is the null device, so reading it gives end of file at once instead
  // of taking the test's own input.
  HANDLE null_input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inheritable, OPEN_EXISTING, 0, nullptr);
  if (!ChildOutputPipe(out_read, out_write) || !ChildOutputPipe(err_read, err_write)) {
    // The error text is built before the handles are closed, since closing could change the last
    // error. Handles that were never opened still hold INVALID_HANDLE_VALUE and are skipped.
    error = "CreatePipe: " + SystemErrorText(GetLastError());
    for (HANDLE* h : {&null_input, &out_read, &out_write, &err_read, &err_write}) CloseIfOpen(*h);
    return false;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_input;
  startup.hStdOutput = out_write;
  startup.hStdError = err_write;
  // Quoted so that a path with spaces stays one argument. It is a separate string because
  // CreateProcessW needs a writable command line.
  std::wstring command_line = L"\"" + exe + L"\"";
  std::wstring block = EnvironmentBlock(environment);
  // Only one thread of this program starts processes, and the inheritable
  // ends are closed right after, so no other child holds them open.
  const BOOL started = CreateProcessW(exe.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                                      CREATE_UNICODE_ENVIRONMENT, block.data(), directory.c_str(),
                                      &startup, &process_);
  // Saved now because the CloseHandle calls below may overwrite it.
  const DWORD start_error = GetLastError();
  // If this process kept its copies of the write ends, the readers would never see the end of the
  // output, even after the child had exited.
  CloseHandle(out_write);
  CloseHandle(err_write);
  CloseIfOpen(null_input);
  if (!started) {
    CloseHandle(out_read);
    CloseHandle(err_read);
    // A null hProcess is what tells the destructor and WaitExit that no child is running.
    process_ = {};
    error = "CreateProcessW: " + SystemErrorText(start_error);
    return false;
  }
  process_id_ = process_.dwProcessId;
  stdout_.Start(out_read, Collector::Mode::kLines);
  stderr_.Start(err_read, Collector::Mode::kLines);
  return true;
}

// The name ends in the process id, so it is only meaningful after Start has succeeded, and hosts
// running side by side don't collide.
std::wstring HostProcess::InputPipeName() const {
  return L"\\\\.\\pipe\\BrivoxInPipe_" + std::to_wstring(process_id_);
}

std::wstring HostProcess::OutputPipeName() const {
  return L"\\\\.\\pipe\\BrivoxOutPipe_" + std::to_wstring(process_id_);
}

// Looks through all the lines kept so far, so it also succeeds if the line came before this call.
// Returns false if stdout ends first.
bool HostProcess::WaitStarted() {
  // Whether lines end in "\r\n" is checked elsewhere; here it only matters
  // that the host got this far.
  return stdout_.WaitFor([](const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      if (line == kStartedLine || line == std::string(kStartedLine) + "\r") return true;
    }
    return false;
  });
}

// Tries once and doesn't wait, so the host must already have created its pipe.
bool HostProcess::OpenInput(std::string& error) {
  input_ =
      CreateFileW(InputPipeName().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (input_ == INVALID_HANDLE_VALUE) {
    error = "opening the input pipe: " + SystemErrorText(GetLastError());
    return false;
  }
  return true;
}

bool HostProcess::OpenOutput(std::string& error) {
  output_ =
      CreateFileW(OutputPipeName().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (output_ == INVALID_HANDLE_VALUE) {
    error = "opening the output pipe: " + SystemErrorText(GetLastError());
    return false;
  }
  // A client handle opens in byte mode, where reads ignore message boundaries. Collector's
  // kMessages mode depends on this switch.
  DWORD mode = PIPE_READMODE_MESSAGE;
  if (!SetNamedPipeHandleState(output_, &mode, nullptr, nullptr)) {
    error = "message read mode: " + SystemErrorText(GetLastError());
    return false;
  }
  output_messages_.Start(output_, Collector::Mode::kMessages);
  return true;
}

// True only if every byte was written.
bool HostProcess::Write(std::string_view bytes) {
  DWORD written = 0;
  return WriteFile(input_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

void HostProcess::CloseInput() { CloseIfOpen(input_); }

// On timeout the child is killed with exit code 99, status is left untouched and the result is
// false. Either way exited_ is set, so the destructor doesn't wait again.
bool HostProcess::WaitExit(DWORD& status, std::chrono::milliseconds timeout) {
  if (process_.hProcess == nullptr) return false;
  const DWORD waited = WaitForSingleObject(process_.hProcess, static_cast<DWORD>(timeout.count()));
  if (waited != WAIT_OBJECT_0) {
    TerminateProcess(process_.hProcess, 99);
    WaitForSingleObject(process_.hProcess, INFINITE);
    exited_ = true;
    return false;
  }
  exited_ = true;
  GetExitCodeProcess(process_.hProcess, &status);
  // Whatever the host wrote is in the pipes; let the readers reach its end.
  stdout_.WaitEnd();
  stderr_.WaitEnd();
  // This reader runs only once OpenOutput has connected; otherwise there is no end to wait for.
  if (output_ != INVALID_HANDLE_VALUE) output_messages_.WaitEnd();
  return true;
}

// A file that can't be opened gives the same empty list as an empty one. Sharing for writing
// allows reading while another process still has the file open for writing.
std::vector<std::string> ReadLines(const std::wstring& path) {
  std::vector<std::string> lines;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return lines;
  std::string text;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) {
    text.append(buffer, read);
  }
  CloseHandle(file);
  std::size_t start = 0;
  // Only text ending in a newline counts as a line: "a\nb" gives just "a".
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

}  // namespace host_test
