// A stand-in for the speech engine library, loaded by brivox_trel.exe as
// brivox_trel.dll in the end-to-end checks and the benchmark.
//
// Every call is appended to a record file (BRIVOX_FAKE_RECORD), one line per
// event, written with one WriteFile each so that a line is on disk as soon as
// it is recorded. Lines written on a thread the engine started itself begin
// with "thread: ", so a check can compare the dispatcher's lines and the
// engine thread's lines each as an exact sequence.
//
// Set at initialize from the environment:
//   BRIVOX_FAKE_RECORD                  path of the record file
//   BRIVOX_FAKE_INIT=0                  initialize fails
//   BRIVOX_FAKE_GATE                    name of an event that "wait_gate" waits on
//   BRIVOX_FAKE_GATE_AT_SET_CALLBACKS=1 set_callbacks waits on the gate too
//   BRIVOX_FAKE_CALLBACKS_AT_TERMINATE=1 terminate calls back (index 77, one
//                                       audio byte) before it returns
//   BRIVOX_FAKE_TIMESTAMPS=1            a dropped chunk also records its
//                                       QueryPerformanceCounter value
//   BRIVOX_FAKE_RAW_PIPE                pipe that "raw_burst" writes to
//   BRIVOX_FAKE_VOICE=1                 a speakText that is no script is
//                                       spoken: its bytes come back as one
//                                       audio chunk of 16-bit samples, then
//                                       its index and the end of speech
//   BRIVOX_FAKE_SPEED=<x>               a speakText that is no script is
//                                       spoken as paced, tagged audio (below)
//                                       produced at x times real time (20 as
//                                       synthesizers are, 1 for the worst
//                                       case); it wins over BRIVOX_FAKE_VOICE
//   BRIVOX_FAKE_MS_PER_BYTE=<n>         paced audio per byte of text, in
//                                       milliseconds (default 40)
//   BRIVOX_FAKE_CRASH_AT=<n>            the nth speakText (counted from 1,
//                                       scripts included) dies of an access
//                                       violation before it does anything
//   BRIVOX_FAKE_HANG_WORD=<word>        a speakText whose text holds the word
//                                       (compared as KOI8-R bytes, as the
//                                       engine gets its text) never returns
//                                       and never calls back
//   BRIVOX_FAKE_RECORD_ERROR_MODE=1     initialize first records the host
//                                       process's error mode ("error mode
//                                       0x8003")
//
// Paced audio: 22,050 samples a second, 16-bit mono, BRIVOX_FAKE_MS_PER_BYTE
// of it for each byte of text, made on one engine thread of its own while
// speakText waits, as a real engine synthesizes. It is delivered in pieces of
// kPieceSamples samples (the last one shorter, but never shorter than its
// tag), each as soon as its time has
// come at the set speed, then the index and the end of speech. Whatever the
// host answers, the text is spoken to its end. Every piece starts with a tag
// that tells which text it came from:
//   bytes 0-3  FNV-1a (32-bit) of the text's bytes, little-endian
//   bytes 4-5  the piece's number from 0, little-endian
//   bytes 6-7  the text's count of pieces, little-endian
// and the rest is byte i = (hash + 7 * number + i) mod 256, so that a client
// can check every byte it received and put it in its place.
//
// A speakText whose text starts with "script:" runs the ';'-separated actions
// that follow; each callback's result is recorded:
//   audio:<hex>  audio:null  audio:empty  audio:bad (null, length 5)
//   audio:negative (valid address, length -1)
//   index:<n>  done  sleep:<ms>
//   thread       the rest runs on a new thread; speakText returns at once
//   thread_join  the rest runs on a new thread; speakText waits for it
//   wait_gate    waits until the gate event is set
//   wait_dropped:<n>  waits until n audio_until_cancelled runs have ended
//   audio_until_cancelled[:<size>[:<interval ms>]]  numbered chunks (chunk k
//                holds the bytes k, k+1, ... mod 256) until one is dropped
//   audio_burst:<size>:<count>   count chunks of size bytes, back to back
//   raw_burst:<size>:<count>     the same bytes written on the raw pipe
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Two builds bind the host's engine call to both calling conventions of
// 32-bit x86: the default one exports cdecl functions, marked for export;
// FAKE_STDCALL_EXPORTS exports stdcall functions under their plain names
// through a .def file, as an engine built with a Windows compiler does.
// Elsewhere there is one convention and the keywords have no effect.
#ifdef FAKE_STDCALL_EXPORTS
#define FAKE_EXPORT extern "C"
#define FAKE_EXPORT_CALL __stdcall
#else
#define FAKE_EXPORT extern "C" __declspec(dllexport)
#define FAKE_EXPORT_CALL __cdecl
#endif
// The host's callbacks are stdcall, whatever the exports are.
#define FAKE_CALLBACK_CALL __stdcall

namespace {

using AudioCallback = std::int32_t(FAKE_CALLBACK_CALL*)(void*, const void*, std::int32_t);
using IndexCallback = std::int32_t(FAKE_CALLBACK_CALL*)(std::int32_t);
using DoneCallback = std::int32_t(FAKE_CALLBACK_CALL*)();

constexpr DWORD kGateTimeoutMs = 60000;
constexpr auto kCancelWaitLimit = std::chrono::seconds(60);
constexpr int kSampleRate = 22050;
constexpr std::size_t kPieceSamples = 1024;
constexpr std::size_t kTagBytes = 8;
constexpr int kDefaultMsPerByte = 40;
// The code page of the engine's text.
constexpr UINT kKoi8rCodePage = 20866;

std::wstring EnvironmentValue(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
  value.resize(length);
  return value;
}

bool EnvironmentFlag(const wchar_t* name) { return EnvironmentValue(name) == L"1"; }

std::string Hex(const unsigned char* bytes, std::size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

std::vector<unsigned char> FromHex(const std::string& text) {
  std::vector<unsigned char> out;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    out.push_back(static_cast<unsigned char>(std::stoul(text.substr(i, 2), nullptr, 16)));
  }
  return out;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// The record file: one line per WriteFile, appended under a lock.
class Record {
 public:
  void Open(const std::wstring& path) {
    if (path.empty()) return;
    file_ = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  }

  void Line(const std::string& text) {
    if (file_ == INVALID_HANDLE_VALUE) return;
    const std::string line = text + "\n";
    std::lock_guard<std::mutex> lock(mutex_);
    DWORD written = 0;
    WriteFile(file_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }

 private:
  std::mutex mutex_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
};

struct Engine;

// The engine thread of paced audio: speakText hands it one text at a time and
// waits until it has been spoken. One thread serves every text, started at
// the first, as an engine's own synthesis thread would.
class PacedVoice {
 public:
  void Speak(Engine& engine, const std::string& text, std::int32_t index);
  // Ends the thread (at terminate).
  void Stop();

 private:
  void Run(Engine& engine);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread thread_;
  const std::string* text_ = nullptr;
  std::int32_t index_ = 0;
  bool busy_ = false;  // a text is handed over and not yet spoken
  bool stop_ = false;
};

// Everything the stand-in keeps between calls. The exports carry no context,
// so they all reach this one instance.
struct Engine {
  Record record;
  std::mutex mutex;  // guards the fields below
  AudioCallback audio = nullptr;
  IndexCallback index = nullptr;
  DoneCallback done = nullptr;
  std::condition_variable runs_ended;
  int cancelled_runs = 0;
  std::vector<std::thread> threads;
  HANDLE raw_pipe = INVALID_HANDLE_VALUE;

  // Read once at initialize.
  bool init_succeeds = true;
  std::wstring gate_name;
  bool gate_at_set_callbacks = false;
  bool callbacks_at_terminate = false;
  bool timestamps = false;
  std::wstring raw_pipe_name;
  bool voice = false;
  double speed = 0;  // paced audio when positive
  long ms_per_byte = kDefaultMsPerByte;
  long crash_at = 0;
  std::string hang_word;  // KOI8-R

  long speak_calls = 0;  // on the dispatcher thread only
  PacedVoice paced;
};

// Never destroyed: engine threads may still be running when the process
// ends after a failed start.
Engine& TheEngine() {
  static Engine* engine = new Engine;
  return *engine;
}

// The context of one run of script actions: where its lines go.
struct Runner {
  Engine& engine;
  std::string prefix;  // "" on the caller's thread, "thread: " on our own

  void Note(const std::string& text) const { engine.record.Line(prefix + text); }

  AudioCallback Audio() const {
    std::lock_guard<std::mutex> lock(engine.mutex);
    return engine.audio;
  }
  IndexCallback Index() const {
    std::lock_guard<std::mutex> lock(engine.mutex);
    return engine.index;
  }
  DoneCallback Done() const {
    std::lock_guard<std::mutex> lock(engine.mutex);
    return engine.done;
  }

  std::int32_t SendAudio(const void* data, std::int32_t length) const {
    const AudioCallback audio = Audio();
    return audio ? audio(&engine, data, length) : -1;
  }

  void AudioAction(const std::string& argument) const {
    static const unsigned char kSomeBytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    if (argument == "null") {
      Note("audio null -> " + std::to_string(SendAudio(nullptr, 0)));
    } else if (argument == "empty") {
      Note("audio empty -> " + std::to_string(SendAudio(kSomeBytes, 0)));
    } else if (argument == "bad") {
      Note("audio bad -> " + std::to_string(SendAudio(nullptr, 5)));
    } else if (argument == "negative") {
      Note("audio negative -> " + std::to_string(SendAudio(kSomeBytes, -1)));
    } else {
      const std::vector<unsigned char> bytes = FromHex(argument);
      const std::int32_t result = SendAudio(bytes.data(), static_cast<std::int32_t>(bytes.size()));
      Note("audio " + std::to_string(bytes.size()) + " -> " + std::to_string(result));
    }
  }

  void IndexAction(const std::string& argument) const {
    const auto value = static_cast<std::int32_t>(std::stoll(argument));
    const IndexCallback index = Index();
    const std::int32_t result = index ? index(value) : -1;
    Note("index " + std::to_string(value) + " -> " + std::to_string(result));
  }

  void DoneAction() const {
    const DoneCallback done = Done();
    Note("done -> " + std::to_string(done ? done() : -1));
  }

  void WaitGateAction() const {
    HANDLE gate = OpenEventW(SYNCHRONIZE, FALSE, engine.gate_name.c_str());
    const bool opened =
        gate != nullptr && WaitForSingleObject(gate, kGateTimeoutMs) == WAIT_OBJECT_0;
    if (gate != nullptr) CloseHandle(gate);
    Note(opened ? "wait_gate ok" : "wait_gate failed");
  }

  void WaitDroppedAction(const std::string& argument) const {
    const int runs = std::stoi(argument);
    std::unique_lock<std::mutex> lock(engine.mutex);
    const bool ok = engine.runs_ended.wait_for(lock, kCancelWaitLimit,
                                               [&] { return engine.cancelled_runs >= runs; });
    lock.unlock();
    Note("wait_dropped " + argument + (ok ? " ok" : " timeout"));
  }

  // Numbered chunks until the host answers 1, so that the client can check
  // every chunk it received and the engine's count of chunks sent.
  void AudioUntilCancelledAction(const std::vector<std::string>& arguments) const {
    const std::size_t size = arguments.size() > 1 ? std::stoul(arguments[1]) : 32;
    const int interval_ms = arguments.size() > 2 ? std::stoi(arguments[2]) : 2;
    std::vector<unsigned char> chunk(size);
    const auto give_up = std::chrono::steady_clock::now() + kCancelWaitLimit;
    long sent = 0;
    bool dropped = false;
    LARGE_INTEGER dropped_at{};
    while (std::chrono::steady_clock::now() < give_up) {
      for (std::size_t i = 0; i < size; ++i) {
        chunk[i] = static_cast<unsigned char>(sent + static_cast<long>(i));
      }
      const std::int32_t result = SendAudio(chunk.data(), static_cast<std::int32_t>(size));
      if (result == 1) {
        QueryPerformanceCounter(&dropped_at);
        dropped = true;
        break;
      }
      ++sent;
      if (interval_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(interval_ms));
    }
    if (dropped && engine.timestamps) Note("dropped_qpc " + std::to_string(dropped_at.QuadPart));
    Note("audio_until_cancelled " + std::to_string(size) + " sent=" + std::to_string(sent) +
         " dropped=" + (dropped ? "1" : "0"));
    {
      std::lock_guard<std::mutex> lock(engine.mutex);
      ++engine.cancelled_runs;
    }
    engine.runs_ended.notify_all();
  }

  void AudioBurstAction(const std::vector<std::string>& arguments) const {
    const std::size_t size = std::stoul(arguments.at(1));
    const long count = std::stol(arguments.at(2));
    const std::vector<unsigned char> chunk(size, 0x5a);
    long sent = 0;
    long dropped = 0;
    for (long i = 0; i < count; ++i) {
      if (SendAudio(chunk.data(), static_cast<std::int32_t>(size)) == 0)
        ++sent;
      else
        ++dropped;
    }
    Note("audio_burst " + arguments[1] + " " + arguments[2] + " sent=" + std::to_string(sent) +
         " dropped=" + std::to_string(dropped));
  }

  HANDLE RawPipe() const {
    std::lock_guard<std::mutex> lock(engine.mutex);
    if (engine.raw_pipe == INVALID_HANDLE_VALUE && !engine.raw_pipe_name.empty()) {
      engine.raw_pipe = CreateFileW(engine.raw_pipe_name.c_str(), GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    }
    return engine.raw_pipe;
  }

  // The bytes of audio_burst, written as they are, one pipe message each.
  void RawBurstAction(const std::vector<std::string>& arguments) const {
    const std::size_t size = std::stoul(arguments.at(1));
    const long count = std::stol(arguments.at(2));
    const std::vector<unsigned char> chunk(size, 0x5a);
    const HANDLE pipe = RawPipe();
    long written = 0;
    for (long i = 0; pipe != INVALID_HANDLE_VALUE && i < count; ++i) {
      DWORD done = 0;
      if (!WriteFile(pipe, chunk.data(), static_cast<DWORD>(size), &done, nullptr)) break;
      ++written;
    }
    Note("raw_burst " + arguments[1] + " " + arguments[2] + " written=" + std::to_string(written));
  }

  void Run(const std::vector<std::string>& actions, std::size_t first) const;
};

void Runner::Run(const std::vector<std::string>& actions, std::size_t first) const {
  for (std::size_t i = first; i < actions.size(); ++i) {
    const std::string& action = actions[i];
    const std::vector<std::string> parts = Split(action, ':');
    const std::string& name = parts[0];
    const std::string argument = parts.size() > 1 ? action.substr(name.size() + 1) : "";
    try {
      if (name == "audio") {
        AudioAction(argument);
      } else if (name == "index") {
        IndexAction(argument);
      } else if (name == "done") {
        DoneAction();
      } else if (name == "sleep") {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(argument)));
      } else if (name == "thread" || name == "thread_join") {
        std::thread worker([engine = &engine, actions, i] {
          Runner{*engine, "thread: "}.Run(actions, i + 1);
        });
        if (name == "thread_join") {
          worker.join();
        } else {
          std::lock_guard<std::mutex> lock(engine.mutex);
          engine.threads.push_back(std::move(worker));
        }
        return;
      } else if (name == "wait_gate") {
        WaitGateAction();
      } else if (name == "wait_dropped") {
        WaitDroppedAction(argument);
      } else if (name == "audio_until_cancelled") {
        AudioUntilCancelledAction(parts);
      } else if (name == "audio_burst") {
        AudioBurstAction(parts);
      } else if (name == "raw_burst") {
        RawBurstAction(parts);
      } else {
        Note("unknown action " + action);
      }
    } catch (const std::exception&) {
      Note("bad action " + action);
    }
  }
}

void RunScript(Engine& engine, const std::string& text) {
  static const std::string kScript = "script:";
  if (text.compare(0, kScript.size(), kScript) != 0) return;
  Runner{engine, ""}.Run(Split(text.substr(kScript.size()), ';'), 0);
}

// What a client driving a real engine sees for a text: audio, then the
// speech's index mark, then the end of speech.
void SpeakAsVoice(Engine& engine, const std::string& bytes, std::int32_t index) {
  std::vector<std::int16_t> samples;
  samples.reserve(bytes.size());
  for (const char c : bytes) {
    samples.push_back(static_cast<std::int16_t>((static_cast<unsigned char>(c) - 128) * 256));
  }
  const Runner runner{engine, ""};
  const std::int32_t result =
      runner.SendAudio(samples.data(), static_cast<std::int32_t>(samples.size() * 2));
  runner.Note("voice " + std::to_string(samples.size() * 2) + " -> " + std::to_string(result));
  runner.IndexAction(std::to_string(index));
  runner.DoneAction();
}

std::uint32_t Fnv1a(const std::string& bytes) {
  std::uint32_t hash = 2166136261u;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

void PutLittleEndian(unsigned char* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// One text as paced, tagged audio (see the top of this file), on the engine
// thread.
void SpeakPaced(Engine& engine, const std::string& text, std::int32_t index) {
  const Runner runner{engine, "thread: "};
  const std::uint32_t hash = Fnv1a(text);
  const std::size_t total =
      (text.size() * static_cast<std::size_t>(engine.ms_per_byte) * kSampleRate + 999) / 1000;
  const std::size_t pieces = (total + kPieceSamples - 1) / kPieceSamples;
  const auto start = std::chrono::steady_clock::now();
  std::size_t made = 0;
  long sent = 0;
  long dropped = 0;
  std::vector<unsigned char> piece;
  for (std::size_t number = 0; number < pieces; ++number) {
    const std::size_t samples = std::max(std::min(kPieceSamples, total - made), kTagBytes / 2);
    made += samples;
    // A piece is ready once its audio has been made at the set speed.
    const std::chrono::duration<double> ready(static_cast<double>(made) / kSampleRate /
                                              engine.speed);
    std::this_thread::sleep_until(
        start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(ready));
    piece.assign(samples * 2, 0);
    PutLittleEndian(&piece[0], hash, 4);
    PutLittleEndian(&piece[4], static_cast<std::uint32_t>(number), 2);
    PutLittleEndian(&piece[6], static_cast<std::uint32_t>(pieces), 2);
    for (std::size_t i = kTagBytes; i < piece.size(); ++i) {
      piece[i] = static_cast<unsigned char>(hash + 7 * number + i);
    }
    if (runner.SendAudio(piece.data(), static_cast<std::int32_t>(piece.size())) == 0) {
      ++sent;
    } else {
      ++dropped;
    }
  }
  runner.Note("paced " + std::to_string(pieces) + " sent=" + std::to_string(sent) +
              " dropped=" + std::to_string(dropped));
  runner.IndexAction(std::to_string(index));
  runner.DoneAction();
}

void PacedVoice::Speak(Engine& engine, const std::string& text, std::int32_t index) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!thread_.joinable()) thread_ = std::thread([this, &engine] { Run(engine); });
  text_ = &text;
  index_ = index;
  busy_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return !busy_; });
}

void PacedVoice::Run(Engine& engine) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return busy_ || stop_; });
    if (stop_) return;
    lock.unlock();
    SpeakPaced(engine, *text_, index_);
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

void PacedVoice::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    changed_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
}

// The engine's text is KOI8-R; the environment gives the word in UTF-16.
std::string Koi8r(const std::wstring& word) {
  if (word.empty()) return {};
  const int size = WideCharToMultiByte(kKoi8rCodePage, 0, word.data(),
                                       static_cast<int>(word.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(kKoi8rCodePage, 0, word.data(), static_cast<int>(word.size()),
                        bytes.data(), size, nullptr, nullptr);
  }
  return bytes;
}

[[noreturn]] void CrashWithAccessViolation() {
  // An address the compiler cannot see, so that this is a real faulting write.
  volatile std::uintptr_t address = 16;
  *reinterpret_cast<volatile int*>(address) = 1;
  std::abort();  // not reached
}

void RecordSetting(const char* name, std::int32_t value) {
  TheEngine().record.Line(std::string(name) + " " + std::to_string(value));
}

}  // namespace

FAKE_EXPORT std::int32_t FAKE_EXPORT_CALL initialize() {
  Engine& engine = TheEngine();
  engine.record.Open(EnvironmentValue(L"BRIVOX_FAKE_RECORD"));
  if (EnvironmentFlag(L"BRIVOX_FAKE_RECORD_ERROR_MODE")) {
    char line[32];
    std::snprintf(line, sizeof line, "error mode 0x%04x", static_cast<unsigned>(GetErrorMode()));
    engine.record.Line(line);
  }
  engine.init_succeeds = EnvironmentValue(L"BRIVOX_FAKE_INIT") != L"0";
  engine.gate_name = EnvironmentValue(L"BRIVOX_FAKE_GATE");
  engine.gate_at_set_callbacks = EnvironmentFlag(L"BRIVOX_FAKE_GATE_AT_SET_CALLBACKS");
  engine.callbacks_at_terminate = EnvironmentFlag(L"BRIVOX_FAKE_CALLBACKS_AT_TERMINATE");
  engine.timestamps = EnvironmentFlag(L"BRIVOX_FAKE_TIMESTAMPS");
  engine.raw_pipe_name = EnvironmentValue(L"BRIVOX_FAKE_RAW_PIPE");
  engine.voice = EnvironmentFlag(L"BRIVOX_FAKE_VOICE");
  const std::wstring speed = EnvironmentValue(L"BRIVOX_FAKE_SPEED");
  if (!speed.empty()) {
    engine.speed = std::wcstod(speed.c_str(), nullptr);
    if (!(engine.speed > 0)) engine.record.Line("bad BRIVOX_FAKE_SPEED");
  }
  const std::wstring ms_per_byte = EnvironmentValue(L"BRIVOX_FAKE_MS_PER_BYTE");
  if (!ms_per_byte.empty()) engine.ms_per_byte = std::wcstol(ms_per_byte.c_str(), nullptr, 10);
  engine.crash_at = std::wcstol(EnvironmentValue(L"BRIVOX_FAKE_CRASH_AT").c_str(), nullptr, 10);
  engine.hang_word = Koi8r(EnvironmentValue(L"BRIVOX_FAKE_HANG_WORD"));
  const std::int32_t result = engine.init_succeeds ? 1 : 0;
  engine.record.Line("initialize -> " + std::to_string(result));
  return result;
}

FAKE_EXPORT std::int32_t FAKE_EXPORT_CALL terminate() {
  Engine& engine = TheEngine();
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(engine.mutex);
    threads.swap(engine.threads);
  }
  for (std::thread& t : threads) t.join();
  if (engine.callbacks_at_terminate) {
    // The host has closed its output pipe by now: these must write nothing.
    const Runner runner{engine, "late "};
    runner.IndexAction("77");
    runner.AudioAction("0f");
  }
  engine.paced.Stop();
  if (engine.raw_pipe != INVALID_HANDLE_VALUE) CloseHandle(engine.raw_pipe);
  engine.record.Line("terminate");
  return 0;
}

FAKE_EXPORT std::int32_t FAKE_EXPORT_CALL speakText(const char* text, std::int32_t index) {
  Engine& engine = TheEngine();
  const std::string bytes = text ? text : "";
  engine.record.Line("speakText " + std::to_string(index) + " " +
                     Hex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  if (++engine.speak_calls == engine.crash_at) {
    engine.record.Line("crash");
    CrashWithAccessViolation();
  }
  if (!engine.hang_word.empty() && bytes.find(engine.hang_word) != std::string::npos) {
    engine.record.Line("hang");
    for (;;) Sleep(INFINITE);
  }
  const bool script = bytes.rfind("script:", 0) == 0;
  if (engine.speed > 0 && !script) {
    engine.paced.Speak(engine, bytes, index);
  } else if (engine.voice && !script) {
    SpeakAsVoice(engine, bytes, index);
  } else {
    RunScript(engine, bytes);
  }
  return 0;
}

FAKE_EXPORT std::int32_t FAKE_EXPORT_CALL set_callbacks(AudioCallback audio, IndexCallback index,
                                                 DoneCallback done) {
  Engine& engine = TheEngine();
  {
    std::lock_guard<std::mutex> lock(engine.mutex);
    engine.audio = audio;
    engine.index = index;
    engine.done = done;
  }
  engine.record.Line(std::string("set_callbacks") + (audio ? " audio" : " -") +
                     (index ? " index" : " -") + (done ? " done" : " -"));
  if (engine.gate_at_set_callbacks) Runner{engine, ""}.WaitGateAction();
  return 0;
}

FAKE_EXPORT std::int32_t FAKE_EXPORT_CALL set_dictionary(std::int32_t on) {
  RecordSetting("set_dictionary", on);
  return 0;
}

FAKE_EXPORT std::int32_t FAKE_EXPORT_CALL set_pitch_min(std::int32_t value) {
  RecordSetting("set_pitch_min", value);
  return 0;
}

FAKE_EXPORT std::int32_t FAKE_EXPORT_CALL set_pitch_max(std::int32_t value) {
  RecordSetting("set_pitch_max", value);
  return 0;
}

FAKE_EXPORT std::int32_t FAKE_EXPORT_CALL set_voice(std::int32_t value) {
  RecordSetting("set_voice", value);
  return 0;
}

#ifndef FAKE_WITHOUT_SET_VOLUME
FAKE_EXPORT std::int32_t FAKE_EXPORT_CALL set_volume(std::int32_t value) {
  RecordSetting("set_volume", value);
  return 0;
}
#endif

FAKE_EXPORT std::int32_t FAKE_EXPORT_CALL set_rate(std::int32_t value) {
  RecordSetting("set_rate", value);
  return 0;
}

FAKE_EXPORT std::int32_t FAKE_EXPORT_CALL set_accel(std::int32_t value) {
  RecordSetting("set_accel", value);
  return 0;
}

FAKE_EXPORT std::int32_t FAKE_EXPORT_CALL set_pause(std::int32_t value) {
  RecordSetting("set_pause", value);
  return 0;
}

FAKE_EXPORT std::int32_t FAKE_EXPORT_CALL set_interpolation(std::int32_t value) {
  RecordSetting("set_interpolation", value);
  return 0;
}

FAKE_EXPORT std::int32_t FAKE_EXPORT_CALL enable_decimal_fractions(std::int32_t on) {
  RecordSetting("enable_decimal_fractions", on);
  return 0;
}
