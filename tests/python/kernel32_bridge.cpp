// A bridge to kernel32 under Wine for a process that cannot call Windows
// itself (the Python package's tests, on Linux): each request names one
// kernel32 function and gives its arguments by value; the bridge makes the
// real call and answers with its result, GetLastError() as it was right after
// the call, and the out-parameters. Every request runs on a thread of its
// own, so that a call that blocks (ReadFile, ConnectNamedPipe) holds up no
// other; a client's thread waits for each answer, so its calls stay in order.
//
// Frames both ways: a 32-bit little-endian length, then that many bytes: a
// 64-bit call number, then values, each a kind byte and its data:
//   'i' a 64-bit little-endian integer   'b' a 32-bit length and that many bytes
//   'n' nothing (a null pointer)
// A request is its call number, the function's name ('b'), its arguments;
// its answer the call number, the result ('i'), the error ('i') and the
// out-parameters, as kFunctions lists them. Strings are UTF-16LE bytes
// without their terminator. A structure is sent as the fields that are set.
// The end of standard input ends the bridge, and so every call under way.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "frames.h"

namespace {

// A request the bridge cannot serve ends it, with the reason on standard
// error.
[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "kernel32 bridge: %s\n", what.c_str());
  std::fflush(stderr);
  ExitProcess(2);
}

struct Value {
  bool none = false;
  std::int64_t number = 0;
  std::string bytes;
  std::wstring text;  // `bytes` as a string, once Text() asked for it
};

HANDLE Handle(const Value& value) {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(value.number));
}

DWORD Dword(const Value& value) { return static_cast<DWORD>(value.number); }

const wchar_t* Text(Value& value) {
  if (value.none) return nullptr;
  value.text.assign(reinterpret_cast<const wchar_t*>(value.bytes.data()),
                    value.bytes.size() / sizeof(wchar_t));
  return value.text.c_str();
}

class Answer {
 public:
  explicit Answer(std::uint64_t call) { Append(call, 8); }

  // The result and the error of the call just made: GetLastError() is read
  // before anything else can change it.
  template <typename T>
  void Result(T result) {
    const DWORD error = GetLastError();
    Int(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(result)));
    Int(error);
  }
  void Result(BOOL result) {
    const DWORD error = GetLastError();
    Int(result);
    Int(error);
  }
  void Result(DWORD result) {
    const DWORD error = GetLastError();
    Int(result);
    Int(error);
  }

  void Int(std::int64_t number) {
    data_ += 'i';
    Append(static_cast<std::uint64_t>(number), 8);
  }
  void Bytes(std::string_view bytes) {
    data_ += 'b';
    Append(bytes.size(), 4);
    data_.append(bytes);
  }
  void Handle(HANDLE handle) { Int(reinterpret_cast<std::intptr_t>(handle)); }

  std::string& Data() { return data_; }

 private:
  void Append(std::uint64_t number, int size) {
    for (int i = 0; i < size; ++i) data_ += static_cast<char>(number >> (8 * i) & 0xFF);
  }
  std::string data_;
};

std::string WideBytes(const wchar_t* text, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(text), size * sizeof(wchar_t));
}

struct Function {
  std::string_view name;
  std::size_t arity;
  void (*call)(std::vector<Value>& arguments, Answer& answer);
};

// Each function's arguments as sent, and its out-parameters after the error.
const Function kFunctions[] = {
    // name, access, share, inheritable (or nothing: no attributes),
    // disposition, flags, template
    {"CreateFileW", 7, [](std::vector<Value>& a, Answer& answer) {
       SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, a[3].number != 0};
       answer.Result(CreateFileW(Text(a[0]), Dword(a[1]), Dword(a[2]),
                                 a[3].none ? nullptr : &attributes, Dword(a[4]), Dword(a[5]),
                                 Handle(a[6])));
     }},
    // pipe, read mode (or nothing); the collection settings are not sent
    {"SetNamedPipeHandleState", 2, [](std::vector<Value>& a, Answer& answer) {
       DWORD mode = Dword(a[1]);
       answer.Result(SetNamedPipeHandleState(Handle(a[0]), a[1].none ? nullptr : &mode,
                                             nullptr, nullptr));
     }},
    // pipe -> process ID
    {"GetNamedPipeServerProcessId", 1, [](std::vector<Value>& a, Answer& answer) {
       ULONG process_id = 0;
       answer.Result(GetNamedPipeServerProcessId(Handle(a[0]), &process_id));
       answer.Int(process_id);
     }},
    // handle, size -> count, bytes
    {"ReadFile", 2, [](std::vector<Value>& a, Answer& answer) {
       std::string buffer(Dword(a[1]), '\0');
       DWORD count = 0;
       answer.Result(ReadFile(Handle(a[0]), buffer.data(), Dword(a[1]), &count, nullptr));
       answer.Int(count);
       answer.Bytes(std::string_view(buffer).substr(0, count));
     }},
    // handle, bytes -> count written
    {"WriteFile", 2, [](std::vector<Value>& a, Answer& answer) {
       DWORD count = 0;
       answer.Result(WriteFile(Handle(a[0]), a[1].bytes.data(),
                               static_cast<DWORD>(a[1].bytes.size()), &count, nullptr));
       answer.Int(count);
     }},
    {"CloseHandle", 1,
     [](std::vector<Value>& a, Answer& answer) { answer.Result(CloseHandle(Handle(a[0]))); }},
    // inheritable (or nothing), size -> read end, write end
    {"CreatePipe", 2, [](std::vector<Value>& a, Answer& answer) {
       SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, a[0].number != 0};
       HANDLE read = nullptr;
       HANDLE write = nullptr;
       answer.Result(CreatePipe(&read, &write, a[0].none ? nullptr : &attributes, Dword(a[1])));
       answer.Handle(read);
       answer.Handle(write);
     }},
    {"SetHandleInformation", 3, [](std::vector<Value>& a, Answer& answer) {
       answer.Result(SetHandleInformation(Handle(a[0]), Dword(a[1]), Dword(a[2])));
     }},
    // application, command line, inherit handles, flags, environment (UTF-16
    // block), folder, the start-up information's flags and standard handles,
    // the handles to inherit (8 bytes each; nothing: no attribute list)
    // -> process, thread, process ID, thread ID
    {"CreateProcessW", 11, [](std::vector<Value>& a, Answer& answer) {
       STARTUPINFOEXW startup{};
       startup.StartupInfo.cb = sizeof startup;
       startup.StartupInfo.dwFlags = Dword(a[6]);
       startup.StartupInfo.hStdInput = Handle(a[7]);
       startup.StartupInfo.hStdOutput = Handle(a[8]);
       startup.StartupInfo.hStdError = Handle(a[9]);
       std::vector<HANDLE> inherited(a[10].bytes.size() / sizeof(HANDLE));
       std::copy(a[10].bytes.begin(), a[10].bytes.end(),
                 reinterpret_cast<char*>(inherited.data()));
       SIZE_T size = 0;
       InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
       std::vector<char> attributes(size);
       if (!a[10].none) {
         startup.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
         if (!InitializeProcThreadAttributeList(startup.lpAttributeList, 1, 0, &size) ||
             !UpdateProcThreadAttribute(startup.lpAttributeList, 0,
                                        PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited.data(),
                                        inherited.size() * sizeof(HANDLE), nullptr, nullptr)) {
           Fail("the attribute list the client made could not be made again");
         }
       }
       std::wstring command_line = a[1].none ? L"" : Text(a[1]);
       PROCESS_INFORMATION info{};
       answer.Result(CreateProcessW(Text(a[0]), a[1].none ? nullptr : command_line.data(),
                                    nullptr, nullptr, a[2].number != 0, Dword(a[3]),
                                    a[4].none ? nullptr : a[4].bytes.data(), Text(a[5]),
                                    &startup.StartupInfo, &info));
       if (startup.lpAttributeList != nullptr) {
         DeleteProcThreadAttributeList(startup.lpAttributeList);
       }
       answer.Handle(info.hProcess);
       answer.Handle(info.hThread);
       answer.Int(info.dwProcessId);
       answer.Int(info.dwThreadId);
     }},
    // An attribute list lives in the client's memory, so the bridge makes
    // one of its own for each call, to give the call's real result; the
    // list CreateProcessW gets is made there again from what the client set.
    // attributes (nothing: ask the size) -> size
    {"InitializeProcThreadAttributeList", 1, [](std::vector<Value>& a, Answer& answer) {
       SIZE_T size = 0;
       if (a[0].none) {
         answer.Result(InitializeProcThreadAttributeList(nullptr, 1, 0, &size));
       } else {
         InitializeProcThreadAttributeList(nullptr, Dword(a[0]), 0, &size);
         std::vector<char> list(size);
         auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list.data());
         answer.Result(InitializeProcThreadAttributeList(attributes, Dword(a[0]), 0, &size));
         DeleteProcThreadAttributeList(attributes);
       }
       answer.Int(static_cast<std::int64_t>(size));
     }},
    // attribute, value (bytes) -> nothing
    {"UpdateProcThreadAttribute", 2, [](std::vector<Value>& a, Answer& answer) {
       SIZE_T size = 0;
       InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
       std::vector<char> list(size);
       auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list.data());
       InitializeProcThreadAttributeList(attributes, 1, 0, &size);
       answer.Result(UpdateProcThreadAttribute(attributes, 0, static_cast<DWORD_PTR>(a[0].number),
                                               a[1].bytes.data(), a[1].bytes.size(), nullptr,
                                               nullptr));
       DeleteProcThreadAttributeList(attributes);
     }},
    // nothing: no attributes, no name
    {"CreateJobObjectW", 0, [](std::vector<Value>&, Answer& answer) {
       answer.Result(CreateJobObjectW(nullptr, nullptr));
     }},
    // job, information class, limit flags: extended limit information with
    // only its limit flags set
    {"SetInformationJobObject", 3, [](std::vector<Value>& a, Answer& answer) {
       JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
       limits.BasicLimitInformation.LimitFlags = Dword(a[2]);
       answer.Result(SetInformationJobObject(
           Handle(a[0]), static_cast<JOBOBJECTINFOCLASS>(a[1].number), &limits, sizeof limits));
     }},
    {"AssignProcessToJobObject", 2, [](std::vector<Value>& a, Answer& answer) {
       answer.Result(AssignProcessToJobObject(Handle(a[0]), Handle(a[1])));
     }},
    {"ResumeThread", 1,
     [](std::vector<Value>& a, Answer& answer) { answer.Result(ResumeThread(Handle(a[0]))); }},
    {"WaitForSingleObject", 2, [](std::vector<Value>& a, Answer& answer) {
       answer.Result(WaitForSingleObject(Handle(a[0]), Dword(a[1])));
     }},
    // process -> exit code
    {"GetExitCodeProcess", 1, [](std::vector<Value>& a, Answer& answer) {
       DWORD code = 0;
       answer.Result(GetExitCodeProcess(Handle(a[0]), &code));
       answer.Int(code);
     }},
    {"TerminateProcess", 2, [](std::vector<Value>& a, Answer& answer) {
       answer.Result(TerminateProcess(Handle(a[0]), static_cast<UINT>(a[1].number)));
     }},
    // error code -> the system's text, as ctypes.FormatError asks for it
    {"FormatMessageW", 1, [](std::vector<Value>& a, Answer& answer) {
       wchar_t* text = nullptr;
       const DWORD size = FormatMessageW(
           FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
               FORMAT_MESSAGE_IGNORE_INSERTS,
           nullptr, Dword(a[0]), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
           reinterpret_cast<wchar_t*>(&text), 0, nullptr);
       answer.Result(size);
       answer.Bytes(WideBytes(text, size));
       LocalFree(text);
     }},
    // What the tests do beside the client: stand in for another process
    // that serves a pipe, and watch the host.
    // access, inherit, process ID
    {"OpenProcess", 3, [](std::vector<Value>& a, Answer& answer) {
       answer.Result(OpenProcess(Dword(a[0]), a[1].number != 0, Dword(a[2])));
     }},
    // name, open mode, pipe mode, instances, out size, in size, timeout
    {"CreateNamedPipeW", 7, [](std::vector<Value>& a, Answer& answer) {
       answer.Result(CreateNamedPipeW(Text(a[0]), Dword(a[1]), Dword(a[2]), Dword(a[3]),
                                      Dword(a[4]), Dword(a[5]), Dword(a[6]), nullptr));
     }},
    {"DisconnectNamedPipe", 1, [](std::vector<Value>& a, Answer& answer) {
       answer.Result(DisconnectNamedPipe(Handle(a[0])));
     }},
    // name: a manual-reset event, not set
    {"CreateEventW", 1, [](std::vector<Value>& a, Answer& answer) {
       answer.Result(CreateEventW(nullptr, TRUE, FALSE, Text(a[0])));
     }},
    {"SetEvent", 1,
     [](std::vector<Value>& a, Answer& answer) { answer.Result(SetEvent(Handle(a[0]))); }},
    {"ConnectNamedPipe", 1, [](std::vector<Value>& a, Answer& answer) {
       answer.Result(ConnectNamedPipe(Handle(a[0]), nullptr));
     }},
    // pipe -> bytes waiting
    {"PeekNamedPipe", 1, [](std::vector<Value>& a, Answer& answer) {
       DWORD available = 0;
       answer.Result(PeekNamedPipe(Handle(a[0]), nullptr, 0, nullptr, &available, nullptr));
       answer.Int(available);
     }},
    // -> this process's environment block
    {"GetEnvironmentStringsW", 0, [](std::vector<Value>&, Answer& answer) {
       wchar_t* block = GetEnvironmentStringsW();
       std::size_t size = 0;
       while (block[size] != L'\0' || block[size + 1] != L'\0') ++size;
       answer.Result(block);
       answer.Bytes(WideBytes(block, size + 2));
       FreeEnvironmentStringsW(block);
     }},
    {"GetCurrentProcessId", 0,
     [](std::vector<Value>&, Answer& answer) { answer.Result(GetCurrentProcessId()); }},
};

class Bridge {
 public:
  Bridge() : in_(GetStdHandle(STD_INPUT_HANDLE)), out_(GetStdHandle(STD_OUTPUT_HANDLE)) {}

  void Run() {
    std::string frame;
    while (frames::ReadFrame(in_, frame)) {
      std::thread([this, frame] { Serve(frame); }).detach();
    }
  }

 private:
  static std::uint64_t Number(std::string_view& data, std::size_t size) {
    if (data.size() < size) Fail("a request ends inside a number");
    std::uint64_t number = 0;
    for (std::size_t i = 0; i < size; ++i) {
      number |= static_cast<std::uint64_t>(static_cast<unsigned char>(data[i])) << (8 * i);
    }
    data.remove_prefix(size);
    return number;
  }

  static std::vector<Value> Values(std::string_view data) {
    std::vector<Value> values;
    while (!data.empty()) {
      const char kind = data[0];
      data.remove_prefix(1);
      Value& value = values.emplace_back();
      if (kind == 'i') {
        value.number = static_cast<std::int64_t>(Number(data, 8));
      } else if (kind == 'b') {
        const std::size_t size = Number(data, 4);
        if (data.size() < size) Fail("a request ends inside its bytes");
        value.bytes = std::string(data.substr(0, size));
        data.remove_prefix(size);
      } else if (kind == 'n') {
        value.none = true;
      } else {
        Fail(std::string("a value of unknown kind ") + kind);
      }
    }
    return values;
  }

  void Serve(std::string_view frame) {
    const std::uint64_t call = Number(frame, 8);
    std::vector<Value> values = Values(frame);
    if (values.empty()) Fail("a request without a function");
    const Function* function =
        std::find_if(std::begin(kFunctions), std::end(kFunctions),
                     [&](const Function& f) { return f.name == values[0].bytes; });
    if (function == std::end(kFunctions)) Fail("no function " + values[0].bytes);
    std::vector<Value> arguments(values.begin() + 1, values.end());
    if (arguments.size() != function->arity) {
      Fail(values[0].bytes + " takes " + std::to_string(function->arity) +
           " arguments, not " + std::to_string(arguments.size()));
    }
    Answer answer(call);
    function->call(arguments, answer);
    Send(answer.Data());
  }

  void Send(const std::string& body) {
    std::string frame;
    const auto size = static_cast<std::uint32_t>(body.size());
    for (int shift = 0; shift < 32; shift += 8) frame += static_cast<char>(size >> shift & 0xFF);
    frame += body;
    std::lock_guard<std::mutex> lock(out_mutex_);
    const char* data = frame.data();
    DWORD left = static_cast<DWORD>(frame.size());
    while (left > 0) {
      DWORD written = 0;
      if (!WriteFile(out_, data, left, &written, nullptr)) ExitProcess(3);  // the client is gone
      data += written;
      left -= written;
    }
  }

  HANDLE in_;
  HANDLE out_;
  std::mutex out_mutex_;
};

}  // namespace

int main() {
  Bridge().Run();
  // At once: calls may still be under way on their threads.
  ExitProcess(0);
}
