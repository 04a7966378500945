// A relay between a client that cannot call Windows itself (the Python
// package's tests, on Linux) and brivox_trel.exe under Wine: it starts the
// host, opens its two pipes the way the package's Windows transport does,
// and passes everything on over its own standard input and output.
//
// Both directions carry frames: a 32-bit little-endian length, then that many
// bytes, of which the first names the frame's kind. Each request gets exactly
// one reply, "K" (done, with a payload where one is named) or "F" (failed,
// with the error's text):
//   S path      start the host (UTF-8 Windows path; its folder is the working
//               folder); K with its process ID in decimal
//   C in\nout   open the output pipe for reading in message read mode, then
//               the input pipe for writing; each is refused unless the host
//               serves it
//   W bytes     write one message on the input pipe
//   I           close the input pipe
//   Q           end the host at once
//   T code      K with the system's text for an error code, as the host words it
// Events, sent as they happen:
//   O bytes / o   the host's standard output / its end
//   E bytes / e   the host's standard error / its end
//   X status      the host's exit status, after both streams have ended
//   M bytes / m   one output pipe message / the pipe's end (with the error's
//                 text when it ended otherwise than by the host closing it)
// The end of standard input ends the host, if it still runs, and the relay.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "frames.h"
#include "host_session.h"

namespace {

using host_test::SystemErrorText;
using host_test::Widen;

constexpr DWORD kReadSize = 1 << 16;

class Relay {
 public:
  Relay() : in_(GetStdHandle(STD_INPUT_HANDLE)), out_(GetStdHandle(STD_OUTPUT_HANDLE)) {}

  int Run() {
    std::string frame;
    while (frames::ReadFrame(in_, frame)) {
      if (frame.empty()) continue;
      Handle(frame[0], std::string_view(frame).substr(1));
    }
    if (process_.hProcess != nullptr) {
      if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 1);
      }
    }
    for (std::thread& t : threads_) t.join();
    return 0;
  }

 private:

  void Send(char kind, std::string_view payload) {
    const std::uint32_t size = static_cast<std::uint32_t>(payload.size() + 1);
    std::string frame;
    frame.reserve(size + 4);
    for (int shift = 0; shift < 32; shift += 8) frame += static_cast<char>(size >> shift & 0xFF);
    frame += kind;
    frame.append(payload);
    std::lock_guard<std::mutex> lock(out_mutex_);
    const char* data = frame.data();
    DWORD left = static_cast<DWORD>(frame.size());
    while (left > 0) {
      DWORD written = 0;
      if (!WriteFile(out_, data, left, &written, nullptr)) std::exit(3);  // the client is gone
      data += written;
      left -= written;
    }
  }

  void Fail(const std::string& what, DWORD code) { Send('F', what + ": " + SystemErrorText(code)); }

  void Handle(char kind, std::string_view payload) {
    switch (kind) {
      case 'S':
        Start(std::string(payload));
        return;
      case 'C':
        OpenPipes(std::string(payload));
        return;
      case 'W': {
        DWORD written = 0;
        if (WriteFile(input_, payload.data(), static_cast<DWORD>(payload.size()), &written,
                      nullptr)) {
          Send('K', "");
        } else {
          Fail("writing to the host's input pipe", GetLastError());
        }
        return;
      }
      case 'I':
        if (input_ != INVALID_HANDLE_VALUE) CloseHandle(input_);
        input_ = INVALID_HANDLE_VALUE;
        Send('K', "");
        return;
      case 'Q':
        if (process_.hProcess != nullptr) TerminateProcess(process_.hProcess, 1);
        Send('K', "");
        return;
      case 'T':
        Send('K', SystemErrorText(std::strtoul(std::string(payload).c_str(), nullptr, 10)));
        return;
      default:
        Send('F', "unknown request " + std::string(1, kind));
    }
  }

  // Reads `handle` until it ends: each read (each message, on a message-mode
  // pipe) becomes one `data` frame; then one `end` frame.
  std::thread Pump(HANDLE handle, char data, char end) {
    return std::thread([this, handle, data, end] {
      std::vector<char> buffer(kReadSize);
      std::string message;
      DWORD code = ERROR_SUCCESS;
      for (;;) {
        DWORD read = 0;
        const bool ok = ReadFile(handle, buffer.data(), kReadSize, &read, nullptr);
        code = ok ? ERROR_SUCCESS : GetLastError();
        if (!ok && code != ERROR_MORE_DATA) break;
        message.append(buffer.data(), read);
        if (code == ERROR_MORE_DATA) continue;
        Send(data, message);
        message.clear();
      }
      CloseHandle(handle);
      const bool closed = code == ERROR_BROKEN_PIPE || code == ERROR_PIPE_NOT_CONNECTED;
      Send(end, closed ? "" : SystemErrorText(code));
    });
  }

  void Start(const std::string& path) {
    if (process_.hProcess != nullptr) {
      Send('F', "the host has been started already");
      return;
    }
    const std::wstring exe = Widen(path);
    const std::wstring folder = exe.substr(0, exe.find_last_of(L"\\/") + 1);
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE null_input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inheritable, OPEN_EXISTING, 0, nullptr);
    HANDLE out_read, out_write, err_read, err_write;
    if (!CreatePipe(&out_read, &out_write, &inheritable, 0)) return Fail("CreatePipe", GetLastError());
    if (!CreatePipe(&err_read, &err_write, &inheritable, 0)) return Fail("CreatePipe", GetLastError());
    SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = null_input;
    startup.hStdOutput = out_write;
    startup.hStdError = err_write;
    std::wstring command_line = L"\"" + exe + L"\"";
    const BOOL started =
        CreateProcessW(exe.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       folder.empty() ? nullptr : folder.c_str(), &startup, &process_);
    const DWORD code = GetLastError();
    for (HANDLE h : {null_input, out_write, err_write}) CloseHandle(h);
    if (!started) {
      CloseHandle(out_read);
      CloseHandle(err_read);
      process_ = {};
      return Fail("starting " + path, code);
    }
    Send('K', std::to_string(process_.dwProcessId));
    std::thread out_pump = Pump(out_read, 'O', 'o');
    std::thread err_pump = Pump(err_read, 'E', 'e');
    threads_.emplace_back([this, out = std::move(out_pump), err = std::move(err_pump)]() mutable {
      WaitForSingleObject(process_.hProcess, INFINITE);
      out.join();
      err.join();
      DWORD status = 0;
      GetExitCodeProcess(process_.hProcess, &status);
      Send('X', std::to_string(status));
    });
  }

  void OpenPipes(const std::string& names) {
    const std::size_t line = names.find('\n');
    const std::string input_name = names.substr(0, line);
    const std::string output_name = line == std::string::npos ? "" : names.substr(line + 1);
    // Changing the read mode needs the right to write attributes.
    HANDLE output = INVALID_HANDLE_VALUE;
    if (!OpenHostPipe(output_name, GENERIC_READ | FILE_WRITE_ATTRIBUTES, output)) return;
    DWORD mode = PIPE_READMODE_MESSAGE;
    if (!SetNamedPipeHandleState(output, &mode, nullptr, nullptr)) {
      const DWORD code = GetLastError();
      CloseHandle(output);
      return Fail(output_name + ": message read mode", code);
    }
    if (!OpenHostPipe(input_name, GENERIC_WRITE, input_)) {
      CloseHandle(output);
      return;
    }
    threads_.push_back(Pump(output, 'M', 'm'));
    Send('K', "");
  }

  // Opens a pipe of the host's as the package's Windows transport does: for
  // identification only, and refused (closed unused) unless the host this
  // relay started serves it. Sends the failure itself.
  bool OpenHostPipe(const std::string& name, DWORD access, HANDLE& pipe) {
    pipe = CreateFileW(Widen(name).c_str(), access, 0, nullptr, OPEN_EXISTING,
                       SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) {
      Fail(name, GetLastError());
      return false;
    }
    ULONG server = 0;
    if (!GetNamedPipeServerProcessId(pipe, &server)) {
      Fail(name + ": the process ID of its server", GetLastError());
    } else if (server != process_.dwProcessId) {
      Send('F', name + " is served by process " + std::to_string(server) +
                    ", not by the host this client started (process " +
                    std::to_string(process_.dwProcessId) + "); the pipe was closed unused");
    } else {
      return true;
    }
    CloseHandle(pipe);
    pipe = INVALID_HANDLE_VALUE;
    return false;
  }

  HANDLE in_;
  HANDLE out_;
  std::mutex out_mutex_;
  PROCESS_INFORMATION process_{};
  HANDLE input_ = INVALID_HANDLE_VALUE;
  std::vector<std::thread> threads_;
};

}  // namespace

int main() { return Relay().Run(); }
