// What the end-to-end checks and the benchmark share: starting brivox_trel.exe
// as a client would, with its standard output and error captured, opening its
// two pipes, and collecting everything it sends.
#ifndef TESTS_HOST_E2E_HOST_SESSION_H_
#define TESTS_HOST_E2E_HOST_SESSION_H_

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace host_test {

inline constexpr char kStartedLine[] = "Server has been started successfully";
inline constexpr auto kPatience = std::chrono::seconds(60);

std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

// A path as Wine's Windows programs see it: "/a/b" becomes "Z:\a\b".
std::wstring WindowsPath(const std::string& path);

// The system's text for an error code, the way the host words it: US English
// where there is one, trailing line breaks removed.
std::string SystemErrorText(DWORD code);

std::string Base64(std::string_view bytes);
std::string Hex(std::string_view bytes);

// Everything read from one handle on a thread of its own, until the other end
// is gone: either a byte stream cut into lines at "\n" (the line keeps any
// "\r" before it), or one entry per pipe message.
class Collector {
 public:
  enum class Mode { kLines, kMessages };

  Collector() = default;
  Collector(const Collector&) = delete;
  Collector& operator=(const Collector&) = delete;
  ~Collector();

  // Takes ownership of `handle`.
  void Start(HANDLE handle, Mode mode);

  std::vector<std::string> Items();
  std::size_t Count();
  bool Ended();
  // Waits until `done` holds for the items (and returns true), the stream
  // ends or time runs out.
  bool WaitFor(const std::function<bool(const std::vector<std::string>&)>& done,
               std::chrono::milliseconds timeout = kPatience);
  bool WaitCount(std::size_t count, std::chrono::milliseconds timeout = kPatience);
  // Waits until the other end is gone.
  bool WaitEnd(std::chrono::milliseconds timeout = kPatience);
  // The text of a line not ended by "\n" when the stream ended.
  std::string Tail();
  // Calls `on_item` on the reading thread as each item arrives (set before Start).
  void OnItem(std::function<void(const std::string&)> on_item) { on_item_ = std::move(on_item); }
  // Whether items are kept for Items() (set before Start); a benchmark that
  // only counts them in OnItem turns this off.
  void KeepItems(bool keep) { keep_ = keep; }

 private:
  void Run();
  void Add(std::string item);

  HANDLE handle_ = INVALID_HANDLE_VALUE;
  Mode mode_ = Mode::kLines;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> items_;
  std::string partial_;
  bool ended_ = false;
  std::function<void(const std::string&)> on_item_;
  bool keep_ = true;
};

struct EnvironmentEntry {
  std::wstring name;
  std::wstring value;
};

// One run of brivox_trel.exe.
class HostProcess {
 public:
  HostProcess() = default;
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;
  ~HostProcess();

  // Starts `exe` with `directory` as its working directory, the current
  // environment without BRIVOX_FAKE_* plus `environment`.
  bool Start(const std::wstring& exe, const std::wstring& directory,
             const std::vector<EnvironmentEntry>& environment, std::string& error);

  DWORD ProcessId() const { return process_id_; }
  std::wstring InputPipeName() const;
  std::wstring OutputPipeName() const;

  // Waits for the start line; false when the host ends or time runs out.
  bool WaitStarted();

  // The client's side of each pipe, opened by the host's process ID.
  bool OpenInput(std::string& error);
  bool OpenOutput(std::string& error);
  HANDLE InputHandle() const { return input_; }
  HANDLE OutputHandle() const { return output_; }

  // One command, one write.
  bool Write(std::string_view bytes);
  void CloseInput();

  // The exit status, or false when the host did not end in time (it is then
  // killed).
  bool WaitExit(DWORD& status, std::chrono::milliseconds timeout = kPatience);

  Collector& Stdout() { return stdout_; }
  Collector& Stderr() { return stderr_; }
  Collector& Output() { return output_messages_; }

  // Before OpenOutput: a callback for each message as it is read.
  void OnOutput(std::function<void(const std::string&)> on_message) {
    output_messages_.OnItem(std::move(on_message));
  }

 private:
  PROCESS_INFORMATION process_{};
  DWORD process_id_ = 0;
  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE output_ = INVALID_HANDLE_VALUE;
  bool exited_ = false;
  Collector stdout_;
  Collector stderr_;
  Collector output_messages_;
};

// The lines of a text file, each without its "\n"; empty when it is missing.
std::vector<std::string> ReadLines(const std::wstring& path);

}  // namespace host_test

#endif  // TESTS_HOST_E2E_HOST_SESSION_H_
