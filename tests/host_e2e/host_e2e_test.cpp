// brivox_trel.exe end to end: the real program, started as a client starts
// it, with the stand-in engine (fake_engine.cpp) as its brivox_trel.dll. Each
// test runs one host (two for the pipe test) and compares what it wrote on
// its pipe, its standard output and error, its exit status and the engine's
// record of the calls it received, exactly. A GoogleTest program run under
// wine64, all tests in one process that starts the hosts as its children.
//
// The same program checks the x86_64 build of the host and the real 32-bit
// one (the client stays x86_64, as the real client is).
//
// Usage: host_e2e_tests [GoogleTest flags] <brivox_trel.exe> <stand-in dll>
//                       <stand-in dll with stdcall exports from a .def file>
//                       <stand-in dll without set_volume>
#include <aclapi.h>
#include <gtest/gtest.h>
#include <sddl.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gtest_support.h"
#include "host_session.h"

namespace {

using host_test::Base64;
using host_test::EnvironmentEntry;
using host_test::Hex;
using host_test::HostProcess;
using host_test::SystemErrorText;
using test_support::NoFault;

constexpr char kInvalidChunkLine[] = "Audio callback with an invalid chunk";
// In an expected list of standard output lines: any one non-empty line (the
// host's own wording for a message that is valid JSON but not an object).
constexpr char kAnyLine[] = "\x01(any non-empty line)";
constexpr std::size_t kReadBufferSize = 32768;

// ---- the folders every test starts its hosts from -------------------------

struct Paths {
  std::wstring host;
  std::wstring engine;
  std::wstring engine_stdcall;
  std::wstring engine_without_set_volume;
  std::wstring work;
};

// Filled from the command line before any test runs.
Paths& ThePaths() {
  static Paths paths;
  return paths;
}

// Folders with the host and the chosen engine: the host loads the engine by
// its plain name, and its own folder comes first in the search.
bool PrepareFolders(const Paths& paths) {
  const std::wstring engine = paths.work + L"\\engine";
  const std::wstring stdcall = paths.work + L"\\engine_stdcall";
  const std::wstring without = paths.work + L"\\engine_without_set_volume";
  const std::wstring none = paths.work + L"\\no_engine";
  bool ok = true;
  for (const std::wstring& dir : {paths.work, engine, stdcall, without, none}) {
    CreateDirectoryW(dir.c_str(), nullptr);
  }
  for (const std::wstring& dir : {engine, stdcall, without, none}) {
    ok = ok && CopyFileW(paths.host.c_str(), (dir + L"\\brivox_trel.exe").c_str(), FALSE);
  }
  ok = ok && CopyFileW(paths.engine.c_str(), (engine + L"\\brivox_trel.dll").c_str(), FALSE);
  ok = ok &&
       CopyFileW(paths.engine_stdcall.c_str(), (stdcall + L"\\brivox_trel.dll").c_str(), FALSE);
  ok = ok && CopyFileW(paths.engine_without_set_volume.c_str(),
                       (without + L"\\brivox_trel.dll").c_str(), FALSE);
  DeleteFileW((none + L"\\brivox_trel.dll").c_str());
  return ok;
}

class HostFolders : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(PrepareFolders(ThePaths()))
        << "copying the host and the engines: " << SystemErrorText(GetLastError());
  }
};

// The running test's name, fit for a file or an event name.
std::string TestName() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.') c = '_';
  }
  return name;
}

// ---- comparing what came out ----------------------------------------------

std::string Printable(const std::string& text) {
  std::string out;
  for (const char c : text.substr(0, 300)) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", b);
      out += escaped;
    } else {
      out += c;
    }
  }
  if (text.size() > 300) out += "...(" + std::to_string(text.size()) + " bytes)";
  return out;
}

bool Matches(const std::string& actual, const std::string& expected) {
  if (expected == kAnyLine) return !actual.empty() && actual != host_test::kStartedLine;
  return actual == expected;
}

// Exact sequences: the first difference and the lengths, or nothing.
std::optional<std::string> FirstDifference(const std::vector<std::string>& actual,
                                           const std::vector<std::string>& expected) {
  const std::size_t n = std::min(actual.size(), expected.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!Matches(actual[i], expected[i])) {
      return "item " + std::to_string(i) + " is [" + Printable(actual[i]) + "], expected [" +
             Printable(expected[i]) + "]";
    }
  }
  if (actual.size() == expected.size()) return std::nullopt;
  const bool longer = actual.size() > expected.size();
  const std::string& first_extra = longer ? actual[n] : expected[n];
  return std::to_string(actual.size()) + " items, expected " + std::to_string(expected.size()) +
         "; first " + (longer ? "unexpected" : "missing") + " one [" + Printable(first_extra) + "]";
}

// ---- what goes in and what comes out -------------------------------------

std::string FromHex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += static_cast<char>(std::stoul(hex.substr(i, 2), nullptr, 16));
  }
  return out;
}

std::string SpeakCommand(const std::string& text, const std::string& index_json) {
  return R"({"proc":"speakText","text":")" + Base64(text) + R"(","index":)" + index_json + "}";
}

std::string SettingCommand(const std::string& proc, const std::string& member,
                           const std::string& value_json) {
  return R"({"proc":")" + proc + R"(",")" + member + R"(":)" + value_json + "}";
}

std::string SpeakRecord(std::int64_t index, const std::string& text) {
  return "speakText " + std::to_string(index) + " " + Hex(text);
}

std::string OutLine(const std::string& type, const std::string& data) {
  return R"({"data":")" + data + R"(","type":")" + type + "\"}\n";
}
std::string AudioLine(const std::string& bytes) { return OutLine("audio", Base64(bytes)); }
std::string IndexLine(long long index) { return OutLine("index", std::to_string(index)); }
std::string DoneLine() { return OutLine("done", ""); }

constexpr char kCancel[] = R"({"proc":"cancel"})";

// The decoder's text for bytes that are not JSON, as the host reports it.
std::string ParseErrorText(const std::string& bytes) {
  try {
    const nlohmann::json value = nlohmann::json::parse(bytes.begin(), bytes.end());
    return "(parses as " + std::string(value.type_name()) + ")";
  } catch (const nlohmann::json::exception& error) {
    return error.what();
  }
}

// The bytes audio_until_cancelled sends as chunk k.
std::string NumberedChunk(long k, std::size_t size) {
  std::string chunk(size, '\0');
  for (std::size_t i = 0; i < size; ++i) chunk[i] = static_cast<char>(k + static_cast<long>(i));
  return chunk;
}

std::string CurrentUserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  std::string sid;
  if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
    wchar_t* text = nullptr;
    if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
      sid = host_test::Narrow(text);
      LocalFree(text);
    }
  }
  CloseHandle(token);
  return sid;
}

// A manual-reset event the stand-in's "wait_gate" opens by name.
class Gate {
 public:
  explicit Gate(const std::wstring& name) : name_(name) {
    handle_ = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
  }
  ~Gate() {
    if (handle_) CloseHandle(handle_);
  }
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;
  const std::wstring& Name() const { return name_; }
  void Open() { SetEvent(handle_); }

 private:
  std::wstring name_;
  HANDLE handle_ = nullptr;
};

// Removes a "\r" before each line's "\n"; returns how many there were.
int StripCarriageReturns(std::vector<std::string>& lines) {
  int count = 0;
  for (std::string& line : lines) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
      ++count;
    }
  }
  return count;
}

// ---- one run of the host, with what it is expected to produce ------------

class Session {
 public:
  // A host started in `folder` under the work folder, with the stand-in
  // engine told `environment`.
  explicit Session(const std::string& name, std::vector<EnvironmentEntry> environment = {},
                   const std::wstring& folder = L"engine")
      : name_(name), environment_(std::move(environment)) {
    directory_ = ThePaths().work + L"\\" + folder;
    record_path_ = ThePaths().work + L"\\record_" + host_test::Widen(name) + L".txt";
    DeleteFileW(record_path_.c_str());
    environment_.push_back({L"BRIVOX_FAKE_RECORD", record_path_});
  }

  HostProcess& Host() { return host_; }
  const std::string& Name() const { return name_; }

  void Check(bool ok, const std::string& what) { EXPECT_TRUE(ok) << name_ << ": " << what; }

  bool Start() {
    std::string error;
    const bool started =
        host_.Start(directory_ + L"\\brivox_trel.exe", directory_, environment_, error);
    Check(started, "start brivox_trel.exe: " + error);
    return started;
  }

  // Started, the start line seen, the engine set up.
  bool WaitStarted() {
    const bool ok = host_.WaitStarted();
    Check(ok, "the start line appears");
    stdout_.push_back(host_test::kStartedLine);
    record_.push_back("initialize -> 1");
    record_.push_back("set_callbacks audio index done");
    return ok;
  }

  bool OpenPipes() {
    std::string error;
    bool ok = host_.OpenInput(error) && host_.OpenOutput(error);
    Check(ok, error);
    return ok;
  }

  // Start, wait for the start line, open both pipes.
  bool Begin() { return Start() && WaitStarted() && OpenPipes(); }

  void Send(const std::string& bytes) {
    Check(host_.Write(bytes), "write of " + std::to_string(bytes.size()) + " bytes");
  }

  // A command the engine receives as `record_line`.
  void Command(const std::string& json, const std::string& record_line) {
    Send(json);
    record_.push_back(record_line);
  }

  // A script for the stand-in, spoken with index 0.
  void Script(const std::string& actions) {
    const std::string text = "script:" + actions;
    Command(SpeakCommand(text, "0"), SpeakRecord(0, text));
  }

  // Waits until every output message expected so far has arrived.
  void WaitOutput() {
    Check(host_.Output().WaitCount(output_.size()),
          "output reaches " + std::to_string(output_.size()) + " messages");
  }

  // Everything sent so far has been dispatched (a cancel is answered only
  // when the dispatcher reaches it), and its messages have arrived. The
  // cancel goes out only once the audio expected so far has come: it would
  // silence audio still on its way.
  void Settle() {
    WaitOutput();
    Send(kCancel);
    output_.push_back(IndexLine(-2));
    WaitOutput();
  }

  // Closes the input pipe and checks everything once the host has ended.
  // The reader's last line is the text of the read that found the pipe closed.
  void Finish() {
    host_.CloseInput();
    stdout_.push_back(SystemErrorText(ERROR_BROKEN_PIPE));
    record_.push_back("terminate");
    CheckEnd(0);
  }

  void CheckEnd(DWORD expected_status) {
    DWORD status = 0;
    const bool ended = host_.WaitExit(status);
    Check(ended, "the host ends");
    if (ended) {
      Check(status == expected_status, "exit status " + std::to_string(status) + ", expected " +
                                           std::to_string(expected_status));
    }
    std::vector<std::string> out_lines = host_.Stdout().Items();
    std::vector<std::string> err_lines = host_.Stderr().Items();
    Check(host_.Stdout().Tail().empty() && host_.Stderr().Tail().empty(),
          "every line is ended by a line feed");
    // Checked once here, so that the texts below are compared on their own.
    Check(StripCarriageReturns(out_lines) + StripCarriageReturns(err_lines) == 0,
          "standard output and error lines end with a single \"\\n\", not \"\\r\\n\"");
    EXPECT_TRUE(NoFault(FirstDifference(out_lines, stdout_))) << name_ << ": standard output";
    EXPECT_TRUE(NoFault(FirstDifference(err_lines, stderr_))) << name_ << ": standard error";
    std::vector<std::string> output = host_.Output().Items();
    std::vector<std::string> own;
    std::vector<std::string> threads;
    for (const std::string& line : Record()) {
      (line.rfind("thread: ", 0) == 0 ? threads : own).push_back(line);
    }
    std::vector<std::string> expected_output = output_;
    std::vector<std::string> expected_threads = thread_record_;
    if (threads_interleave_) {
      for (auto* lines : {&output, &expected_output, &threads, &expected_threads}) {
        std::sort(lines->begin(), lines->end());
      }
    }
    EXPECT_TRUE(NoFault(FirstDifference(output, expected_output))) << name_ << ": output pipe";
    EXPECT_TRUE(NoFault(FirstDifference(own, record_))) << name_ << ": engine record";
    EXPECT_TRUE(NoFault(FirstDifference(threads, expected_threads)))
        << name_ << ": engine record of its threads";
  }

  // Several engine threads call back at once: their messages and record
  // lines are compared as collections, the order within each thread by the
  // test itself.
  void ThreadsInterleave() { threads_interleave_ = true; }

  std::vector<std::string> Record() const { return host_test::ReadLines(record_path_); }

  std::vector<std::string>& ExpectedStdout() { return stdout_; }
  std::vector<std::string>& ExpectedStderr() { return stderr_; }
  std::vector<std::string>& ExpectedOutput() { return output_; }
  std::vector<std::string>& ExpectedRecord() { return record_; }
  std::vector<std::string>& ExpectedThreadRecord() { return thread_record_; }

 private:
  std::string name_;
  std::vector<EnvironmentEntry> environment_;
  std::wstring directory_;
  std::wstring record_path_;
  HostProcess host_;
  std::vector<std::string> stdout_;
  std::vector<std::string> stderr_;
  std::vector<std::string> output_;
  std::vector<std::string> record_;
  std::vector<std::string> thread_record_;
  bool threads_interleave_ = false;
};

std::wstring GateName(const std::string& scenario) {
  return L"Local\\host_e2e_gate_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
         host_test::Widen(scenario);
}

// One host with the stand-in engine, started with both pipes open before the
// test; the test sends commands and says what must come out, and the whole
// session is checked once the client has closed the input pipe and the host
// has ended.
class ConnectedHost : public ::testing::Test {
 protected:
  // What the stand-in engine is told besides where to record.
  virtual std::vector<EnvironmentEntry> EngineSettings() { return {}; }

  void SetUp() override {
    session_ = std::make_unique<Session>(TestName(), EngineSettings());
    connected_ = session_->Begin();
    ASSERT_TRUE(connected_) << "the host did not start and connect";
  }

  void TearDown() override {
    if (connected_) {
      session_->Finish();
    } else {
      session_->CheckEnd(0);
    }
  }

  Session& Started() { return *session_; }

 private:
  std::unique_ptr<Session> session_;
  bool connected_ = false;
};

// A connected host whose engine holds its "wait_gate" steps until the test
// opens the gate.
class GatedHost : public ConnectedHost {
 protected:
  std::vector<EnvironmentEntry> EngineSettings() override {
    return {{L"BRIVOX_FAKE_GATE", gate_.Name()}};
  }
  Gate& TheGate() { return gate_; }

 private:
  Gate gate_{GateName(TestName())};
};

// ---- commands and what the engine and the client see ----------------------

using Commands = ConnectedHost;
using GatedCommands = GatedHost;

TEST_F(Commands, SpeakTextIndexesAndBytes) {
  Session& s = Started();
  struct IndexCase {
    const char* json;
    long long engine_sees;
  };
  constexpr IndexCase kIndexes[] = {
      {"2.9", 2},
      {"-0.5", 0},
      {"1e12", INT_MIN},
      {"-3.7", -3},
      {"7", 7},
      {"1E2", 100},
      {"2147483647.9", 2147483647},
      {"2147483648", INT_MIN},
      {"-2147483648.9", INT_MIN},
      {"-2147483649", INT_MIN},
  };
  for (const IndexCase& c : kIndexes) {
    s.Command(SpeakCommand("hello", c.json), SpeakRecord(c.engine_sees, "hello"));
  }
  // The bytes pass unchanged with a zero byte after them; the engine reads up
  // to the first zero byte.
  s.Command(SpeakCommand("", "1"), SpeakRecord(1, ""));
  s.Command(SpeakCommand("\xc0\xff\xee\x01", "2"), SpeakRecord(2, "\xc0\xff\xee\x01"));
  s.Command(SpeakCommand(std::string("ab\0cd", 5), "3"), SpeakRecord(3, "ab"));
  // Line breaks anywhere in the base64 text are skipped.
  s.Command(R"({"proc":"speakText","text":"aGVs\r\nbG8=","index":4})", SpeakRecord(4, "hello"));
  s.Command(R"({"proc":"speakText","text":"\naGVsbG8=\r","index":5})", SpeakRecord(5, "hello"));

  // None of these reaches the engine, and nothing is sent for them.
  constexpr const char* kDropped[] = {
      R"({"proc":"speakText","text":"aGVsbG8","index":6})",     // padding missing
      R"({"proc":"speakText","text":"aGVs bG8=","index":6})",   // a space
      R"({"proc":"speakText","text":"aGVsbG8=\t","index":6})",  // a tab
      R"({"proc":"speakText","text":"a-k_","index":6})",        // URL-safe alphabet
      R"({"proc":"speakText","text":"aG=k","index":6})",        // "=" before the end
      R"({"proc":"speakText","text":12,"index":6})",
      R"({"proc":"speakText","text":null,"index":6})",
      R"({"proc":"speakText","index":6})",
      R"({"proc":"speakText","text":"aGVsbG8="})",
      R"({"proc":"speakText","text":"aGVsbG8=","index":"6"})",
      R"({"proc":"speakText","text":"aGVsbG8=","index":true})",
      R"({"proc":"speakText","text":"aGVsbG8=","index":null})",
  };
  for (const char* command : kDropped) s.Send(command);
  s.Command(SpeakCommand("next", "8"), SpeakRecord(8, "next"));
}

TEST_F(Commands, SettingValuesAndDroppedSettings) {
  Session& s = Started();
  struct SettingCase {
    const char* proc;
    const char* member;
    const char* json;
    long long engine_sees;
  };
  constexpr SettingCase kSettings[] = {
      {"set_voice", "voice", "3", 3},
      {"set_rate", "rate", "2.5", 2},
      {"set_accel", "accel", "-7.9", -7},
      {"set_pitch_min", "pitch", "1e10", INT_MIN},
      {"set_pitch_max", "pitch", "2147483647", 2147483647},
      {"set_volume", "volume", "0", 0},
      {"set_pause", "pause", "-1", -1},
      {"set_interpolation", "interpolation", "4294967296", INT_MIN},
      {"set_dictionary", "dictionary", "true", 1},
      {"set_dictionary", "dictionary", "false", 0},
      {"enable_decimal_fractions", "decimal_fractions", "true", 1},
      {"enable_decimal_fractions", "decimal_fractions", "false", 0},
  };
  for (const SettingCase& c : kSettings) {
    s.Command(SettingCommand(c.proc, c.member, c.json),
              std::string(c.proc) + " " + std::to_string(c.engine_sees));
  }

  // Missing members, other JSON types, unknown or differently cased names,
  // and the empty message: no engine call, no output.
  constexpr const char* kDropped[] = {
      R"({"proc":"set_voice","voice":"3"})",
      R"({"proc":"set_rate","rate":null})",
      R"({"proc":"set_rate","rate":true})",
      R"({"proc":"set_pitch_min","pitch_min":5})",
      R"({"proc":"set_dictionary","dictionary":1})",
      R"({"proc":"enable_decimal_fractions","decimal_fractions":"true"})",
      R"({"proc":"enable_decimal_fractions"})",
      R"({"proc":"SET_VOICE","voice":1})",
      R"({"proc":"set_speed","speed":1})",
      R"({"proc":5})",
      R"({"proc":null})",
      R"({"voice":1})",
      R"({})",
      R"(null)",
      " \r\n null \t",
  };
  for (const char* command : kDropped) s.Send(command);

  // The last of a repeated key counts; other members are ignored; whitespace
  // may surround the object.
  s.Command(R"({"proc":"set_voice","voice":1,"voice":9})", "set_voice 9");
  s.Command(R"({"proc":"cancel","proc":"set_rate","rate":4})", "set_rate 4");
  s.Command(R"({"proc":"set_rate","rate":3,"extra":[1,{"a":null}],"voice":5})", "set_rate 3");
  s.Command(" \r\n {\"proc\":\"set_voice\",\"voice\":4} \n", "set_voice 4");

  // "Cancel" is not a cancel: it does not silence the audio that follows and
  // is answered by nothing.
  s.Send(R"({"proc":"Cancel"})");
  s.Script("audio:01");
  s.ExpectedRecord().push_back("audio 1 -> 0");
  s.ExpectedOutput().push_back(AudioLine("\x01"));
  s.Settle();
}

TEST_F(Commands, EngineCallbacksBecomeOutputLines) {
  Session& s = Started();
  auto& out = s.ExpectedOutput();
  auto& record = s.ExpectedRecord();
  s.Script(
      "audio:00ff10;audio:empty;audio:null;audio:bad;audio:negative;"
      "index:-2;index:2147483647;index:-2147483648;index:0;done");
  out.push_back(AudioLine(FromHex("00ff10")));
  out.push_back(OutLine("audio", ""));
  out.push_back(IndexLine(-2));
  out.push_back(IndexLine(2147483647));
  out.push_back(IndexLine(-2147483648LL));
  out.push_back(IndexLine(0));
  out.push_back(DoneLine());
  for (const char* line : {"audio 3 -> 0", "audio empty -> 0", "audio null -> 0", "audio bad -> 0",
                           "audio negative -> 0", "index -2 -> 0", "index 2147483647 -> 0",
                           "index -2147483648 -> 0", "index 0 -> 0", "done -> 0"}) {
    record.push_back(line);
  }
  s.ExpectedStdout().push_back(kInvalidChunkLine);
  s.ExpectedStdout().push_back(kInvalidChunkLine);

  // Every padding case, and every byte value.
  std::string all_bytes;
  for (int b = 0; b < 256; ++b) all_bytes += static_cast<char>(b);
  s.Script("audio:61;audio:6162;audio:616263;audio:" + Hex(all_bytes));
  for (const std::string& bytes :
       {std::string("a"), std::string("ab"), std::string("abc"), all_bytes}) {
    out.push_back(AudioLine(bytes));
    record.push_back("audio " + std::to_string(bytes.size()) + " -> 0");
  }
  s.Settle();
}

TEST_F(Commands, CallbacksFromTheEnginesOwnThreads) {
  Session& s = Started();
  auto& out = s.ExpectedOutput();
  // Callbacks from another thread while speakText runs ...
  s.Script("thread_join;audio:0102;index:4;done");
  out.push_back(AudioLine("\x01\x02"));
  out.push_back(IndexLine(4));
  out.push_back(DoneLine());
  for (const char* line : {"thread: audio 2 -> 0", "thread: index 4 -> 0", "thread: done -> 0"}) {
    s.ExpectedThreadRecord().push_back(line);
  }
  // ... and after it has returned.
  s.Script("thread;audio:03;index:8;done");
  out.push_back(AudioLine("\x03"));
  out.push_back(IndexLine(8));
  out.push_back(DoneLine());
  for (const char* line : {"thread: audio 1 -> 0", "thread: index 8 -> 0", "thread: done -> 0"}) {
    s.ExpectedThreadRecord().push_back(line);
  }
  s.WaitOutput();
  s.Settle();
}

// Several engine threads call back at the same time, released together by
// the gate: every message arrives whole, and each thread's messages arrive
// in the order that thread sent them.
TEST_F(GatedCommands, CallbacksFromSeveralEngineThreadsAtOnce) {
  Session& s = Started();
  s.ThreadsInterleave();
  constexpr int kThreads = 4;
  constexpr int kChunks = 24;
  auto& out = s.ExpectedOutput();
  for (int t = 1; t <= kThreads; ++t) {
    std::string actions = "thread;wait_gate";
    for (int c = 0; c < kChunks; ++c) {
      const std::string chunk = {static_cast<char>(t), static_cast<char>(c), '\x5a', '\xa5'};
      actions += ";audio:" + Hex(chunk);
      out.push_back(AudioLine(chunk));
      s.ExpectedThreadRecord().push_back("thread: audio 4 -> 0");
    }
    actions += ";index:" + std::to_string(t) + ";done";
    out.push_back(IndexLine(t));
    out.push_back(DoneLine());
    s.Script(actions);
    for (const std::string& line : {std::string("thread: wait_gate ok"),
                                     "thread: index " + std::to_string(t) + " -> 0",
                                     std::string("thread: done -> 0")}) {
      s.ExpectedThreadRecord().push_back(line);
    }
  }
  TheGate().Open();
  s.WaitOutput();
  // Each thread's chunks in its own order, then its index mark.
  std::vector<int> next_chunk(kThreads + 1, 0);
  for (const std::string& message : s.Host().Output().Items()) {
    const nlohmann::json line = nlohmann::json::parse(message, nullptr, false);
    if (!line.is_object() || line.value("type", "") != "audio") continue;
    const std::string hex = line.value("data", "");
    for (int t = 1; t <= kThreads; ++t) {
      for (int c = 0; c < kChunks; ++c) {
        const std::string chunk = {static_cast<char>(t), static_cast<char>(c), '\x5a', '\xa5'};
        if (AudioLine(chunk) != message) continue;
        s.Check(next_chunk[t] == c, "thread " + std::to_string(t) + ": chunk " +
                                        std::to_string(c) + " arrives in its order");
        next_chunk[t] = c + 1;
      }
    }
  }
  s.Settle();
}

// More commands than the queue holds while the dispatcher is held: the
// reader waits for room, nothing is lost, and the order is kept.
TEST_F(GatedCommands, MoreCommandsThanTheQueueHolds) {
  Session& s = Started();
  s.Script("wait_gate");
  s.ExpectedRecord().push_back("wait_gate ok");
  constexpr int kCommands = 48;  // the queue holds 32
  for (int i = 0; i < kCommands; ++i) {
    s.Command(SettingCommand("set_voice", "voice", std::to_string(i)),
              "set_voice " + std::to_string(i));
  }
  s.Script("audio:01;index:3;done");
  s.ExpectedRecord().push_back("audio 1 -> 0");
  s.ExpectedRecord().push_back("index 3 -> 0");
  s.ExpectedRecord().push_back("done -> 0");
  s.ExpectedOutput() = {AudioLine("\x01"), IndexLine(3), DoneLine()};
  TheGate().Open();
  s.Settle();
}

// Each of these is reported on standard output by the reader, and the host
// goes on reading.
TEST_F(Commands, UndecodableMessagesAreReported) {
  Session& s = Started();
  auto& lines = s.ExpectedStdout();
  auto bad = [&](const std::string& bytes, const std::string& line) {
    s.Send(bytes);
    lines.push_back(line);
  };
  auto malformed = [&](const std::string& bytes) { bad(bytes, ParseErrorText(bytes)); };

  malformed(R"({"proc":)");
  malformed(R"({"proc":"cancel"}{"proc":"cancel"})");  // neither is executed
  malformed(R"({"proc":"set_voice","voice":5}x)");
  malformed("");  // a message of zero bytes
  malformed("\xff\xfe");
  bad(R"([{"proc":"cancel"}])", kAnyLine);
  bad(R"("cancel")", kAnyLine);
  bad("42", kAnyLine);
  bad("true", kAnyLine);

  // A message one byte too long for the read buffer: its first 32768 bytes
  // are dropped with the read's error, its last byte fails on its own.
  std::string too_long = R"({"proc":"set_voice","voice":77)";
  too_long.resize(kReadBufferSize, ' ');
  too_long += '}';
  s.Send(too_long);
  lines.push_back(SystemErrorText(ERROR_MORE_DATA));
  lines.push_back(ParseErrorText("}"));
  // Exactly the buffer's size is one whole message.
  std::string longest = R"({"proc":"set_voice","voice":88)";
  longest.resize(kReadBufferSize - 1, ' ');
  longest += '}';
  s.Command(longest, "set_voice 88");

  // Deep nesting neither overflows the reader's stack nor stops the host.
  const std::string object_start = R"({"a":)";
  malformed(object_start + std::string(kReadBufferSize - object_start.size(), '['));
  const std::size_t depth = (kReadBufferSize - object_start.size() - 1) / 2;
  s.Send(object_start + std::string(depth, '[') + std::string(depth, ']') + "}");  // no "proc"
  bad(std::string(kReadBufferSize / 2, '[') + std::string(kReadBufferSize / 2, ']'), kAnyLine);

  s.Command(SettingCommand("set_voice", "voice", "6"), "set_voice 6");
  s.Settle();
}

// ---- the engine's calling conventions ----------------------------------------

// Every export the host calls, with arguments the engine must see unchanged,
// against an engine whose exports leave their arguments to the caller and
// one whose exports remove them (stdcall, exported under plain names through
// a .def file); the stdcall callbacks are called from the engine's own thread
// too. A wrong guess of either convention moves the host's stack pointer.
class EngineConventions : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(EngineConventions, EveryExportSeesItsArguments) {
  Session s(TestName(), {}, GetParam());
  if (!s.Begin()) return s.CheckEnd(0);
  auto& record = s.ExpectedRecord();
  struct SettingCase {
    const char* proc;
    const char* member;
    const char* json;
    const char* engine_sees;
  };
  constexpr SettingCase kSettings[] = {
      {"set_voice", "voice", "-2147483648", "-2147483648"},
      {"set_rate", "rate", "2147483647", "2147483647"},
      {"set_accel", "accel", "-1", "-1"},
      {"set_pitch_min", "pitch", "65536", "65536"},
      {"set_pitch_max", "pitch", "-65537", "-65537"},
      {"set_volume", "volume", "16777217", "16777217"},
      {"set_pause", "pause", "123456789", "123456789"},
      {"set_interpolation", "interpolation", "-123456789", "-123456789"},
      {"set_dictionary", "dictionary", "true", "1"},
      {"enable_decimal_fractions", "decimal_fractions", "false", "0"},
  };
  for (const SettingCase& c : kSettings) {
    s.Command(SettingCommand(c.proc, c.member, c.json),
              std::string(c.proc) + " " + c.engine_sees);
  }
  s.Command(SpeakCommand("\x80\x81", "-2147483648"), SpeakRecord(INT_MIN, "\x80\x81"));
  s.Script("audio:abcd;index:2147483647;thread_join;audio:ef;index:-7;done");
  record.push_back("audio 2 -> 0");
  record.push_back("index 2147483647 -> 0");
  for (const char* line : {"thread: audio 1 -> 0", "thread: index -7 -> 0", "thread: done -> 0"}) {
    s.ExpectedThreadRecord().push_back(line);
  }
  auto& out = s.ExpectedOutput();
  out.push_back(AudioLine("\xab\xcd"));
  out.push_back(IndexLine(2147483647));
  out.push_back(AudioLine("\xef"));
  out.push_back(IndexLine(-7));
  out.push_back(DoneLine());
  s.Settle();
  s.Finish();
}

INSTANTIATE_TEST_SUITE_P(Host, EngineConventions,
                         ::testing::Values(L"engine", L"engine_stdcall"),
                         [](const ::testing::TestParamInfo<const wchar_t*>& info) {
                           return host_test::Narrow(info.param);
                         });

// ---- cancel -----------------------------------------------------------------

// A cancel silences audio at once, yet every command queued before it still
// reaches the engine; the dispatcher answers it with index -2.
using Cancel = GatedHost;

// With nothing running: one "-2", and the silence is over.
TEST_F(Cancel, WithNothingRunningIsAnsweredAndAudioFlowsAgain) {
  Session& s = Started();
  auto& out = s.ExpectedOutput();
  auto& record = s.ExpectedRecord();
  s.Settle();
  s.Script("audio:01");
  out.push_back(AudioLine("\x01"));
  record.push_back("audio 1 -> 0");
  s.WaitOutput();
}

// An engine thread sends numbered chunks until one is dropped; the
// dispatcher is held until then by the next speakText.
TEST_F(Cancel, DropsAudioWhileQueuedCommandsStillReachTheEngine) {
  Session& s = Started();
  auto& out = s.ExpectedOutput();
  auto& record = s.ExpectedRecord();
  s.Script("thread;audio_until_cancelled:32");
  s.Script("wait_dropped:1;audio:0102;index:5;done");
  const std::size_t before = out.size();
  s.Check(s.Host().Output().WaitCount(before + 1), "the engine thread's first chunk arrives");
  // Queued while the dispatcher is held; their record lines follow below.
  s.Send(SettingCommand("set_rate", "rate", "7"));
  const std::string queued_speech = "script:audio:0304;index:6;done";
  s.Send(SpeakCommand(queued_speech, "0"));
  s.Send(kCancel);
  s.Check(s.Host().Output().WaitFor([](const std::vector<std::string>& items) {
    return std::count(items.begin(), items.end(), IndexLine(-2)) >= 1;
  }),
          "the cancel is answered");
  long sent = -1;
  for (const std::string& line : s.Record()) {
    if (std::sscanf(line.c_str(), "thread: audio_until_cancelled 32 sent=%ld dropped=1", &sent) ==
        1) {
      break;
    }
  }
  s.Check(sent >= 1, "the engine thread sent chunks, then one was dropped (sent=" +
                         std::to_string(sent) + ")");
  s.ExpectedThreadRecord().push_back(
      "thread: audio_until_cancelled 32 sent=" + std::to_string(sent) + " dropped=1");
  for (long k = 0; k < sent; ++k) out.push_back(AudioLine(NumberedChunk(k, 32)));
  // Held back behind the engine thread's drop: audio dropped, marks sent.
  for (const char* line :
       {"wait_dropped 1 ok", "audio 2 -> 1", "index 5 -> 0", "done -> 0", "set_rate 7"}) {
    record.push_back(line);
  }
  out.push_back(IndexLine(5));
  out.push_back(DoneLine());
  // Queued before the cancel: reaches the engine, its audio dropped.
  record.push_back(SpeakRecord(0, queued_speech));
  for (const char* line : {"audio 2 -> 1", "index 6 -> 0", "done -> 0"}) record.push_back(line);
  out.push_back(IndexLine(6));
  out.push_back(DoneLine());
  out.push_back(IndexLine(-2));
  // After the "-2", audio is sent again.
  s.Script("audio:0506");
  record.push_back("audio 2 -> 0");
  out.push_back(AudioLine("\x05\x06"));
  s.WaitOutput();
}

// The silence is a flag, not a count: the first cancel the dispatcher
// reaches ends it, even while a second one waits in the queue.
TEST_F(Cancel, SilenceIsAFlagNotACount) {
  Session& s = Started();
  auto& out = s.ExpectedOutput();
  auto& record = s.ExpectedRecord();
  s.Script("wait_gate");
  record.push_back("wait_gate ok");
  s.Send(kCancel);
  s.Script("audio:07");
  record.push_back("audio 1 -> 0");
  s.Send(kCancel);
  // The reader has passed the second cancel once it reports this.
  s.Send("x");
  s.ExpectedStdout().push_back(ParseErrorText("x"));
  s.Check(s.Host().Stdout().WaitCount(s.ExpectedStdout().size()),
          "the reader has read the second cancel");
  TheGate().Open();
  out.push_back(IndexLine(-2));
  out.push_back(AudioLine("\x07"));
  out.push_back(IndexLine(-2));
  s.WaitOutput();
}

// ---- the end and the start of a host -----------------------------------------

// Commands still queued when the client closes the input pipe all reach the
// engine before terminate; callbacks after the output pipe is closed write
// nothing.
class Shutdown : public GatedHost {
 protected:
  std::vector<EnvironmentEntry> EngineSettings() override {
    std::vector<EnvironmentEntry> settings = GatedHost::EngineSettings();
    settings.push_back({L"BRIVOX_FAKE_CALLBACKS_AT_TERMINATE", L"1"});
    return settings;
  }
};

TEST_F(Shutdown, QueuedCommandsReachTheEngineBeforeTerminate) {
  Session& s = Started();
  s.Script("wait_gate");
  s.ExpectedRecord().push_back("wait_gate ok");
  s.Command(SettingCommand("set_voice", "voice", "1"), "set_voice 1");
  s.Command(SettingCommand("set_rate", "rate", "2"), "set_rate 2");
  s.Script("index:9;done");
  s.ExpectedRecord().push_back("index 9 -> 0");
  s.ExpectedRecord().push_back("done -> 0");
  s.Command(SettingCommand("set_volume", "volume", "3"), "set_volume 3");
  s.Send(kCancel);
  s.Command(SettingCommand("set_pause", "pause", "4"), "set_pause 4");
  s.Command(SettingCommand("set_dictionary", "dictionary", "true"), "set_dictionary 1");
  s.ExpectedOutput() = {IndexLine(9), DoneLine(), IndexLine(-2)};

  // The reader has ended (it reports the closed pipe) while the dispatcher is
  // still held in the first speakText with everything else queued.
  s.Host().CloseInput();
  s.Check(s.Host().Stdout().WaitFor([](const std::vector<std::string>& lines) {
    const std::string closed = SystemErrorText(ERROR_BROKEN_PIPE);
    return std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
             return line == closed || line == closed + "\r";
           }) != lines.end();
  }),
          "the reader reports the closed pipe");
  TheGate().Open();
  s.ExpectedRecord().push_back("late index 77 -> 0");
  s.ExpectedRecord().push_back("late audio 1 -> 0");
}

// A host that cannot serve says why and ends: its first line, or a line on
// standard error and exit status 2.
struct StartFailure {
  const char* name;
  const wchar_t* folder;      // the host's folder under the work folder
  const wchar_t* init;        // BRIVOX_FAKE_INIT, or null
  const char* stdout_line;    // or null
  const char* stderr_prefix;  // followed by the system's text for stderr_error; or null
  DWORD stderr_error;
  const char* record_line;  // or null
  DWORD exit_status;
};

const StartFailure kStartFailures[] = {
    // The engine's initialize fails: no terminate follows.
    {"EngineInitializationFails", L"engine", L"0", "Engine initialization failure", nullptr, 0,
     "initialize -> 0", 0},
    // Nothing called, nothing printed on standard output.
    {"EngineExportMissing", L"engine_without_set_volume", nullptr, nullptr,
     "Failed to find set_volume procedure in brivox_trel.dll: ", ERROR_PROC_NOT_FOUND, nullptr, 2},
    {"EngineLibraryMissing", L"no_engine", nullptr, nullptr,
     "Failed to load brivox_trel.dll: ", ERROR_MOD_NOT_FOUND, nullptr, 2},
};

class Startup : public ::testing::TestWithParam<StartFailure> {};

TEST_P(Startup, FailureIsReportedAndEndsTheHost) {
  const StartFailure& failure = GetParam();
  std::vector<EnvironmentEntry> settings;
  if (failure.init != nullptr) settings.push_back({L"BRIVOX_FAKE_INIT", failure.init});
  Session s(TestName(), settings, failure.folder);
  if (!s.Start()) return;
  if (failure.stdout_line != nullptr) s.ExpectedStdout() = {failure.stdout_line};
  if (failure.stderr_prefix != nullptr) {
    s.ExpectedStderr() = {failure.stderr_prefix + SystemErrorText(failure.stderr_error)};
  }
  if (failure.record_line != nullptr) s.ExpectedRecord() = {failure.record_line};
  s.CheckEnd(failure.exit_status);
}

INSTANTIATE_TEST_SUITE_P(Host, Startup, ::testing::ValuesIn(kStartFailures),
                         [](const ::testing::TestParamInfo<StartFailure>& info) {
                           return std::string(info.param.name);
                         });

// A crash in the engine must end the host at once: a fault dialog would hold
// the dead host, and the client's pipes, open until somebody answered it.
TEST(ErrorMode, NoSystemDialogCanHoldTheHost) {
  Session session(TestName(), {{L"BRIVOX_FAKE_RECORD_ERROR_MODE", L"1"}});
  if (!session.Begin()) return;
  session.ExpectedRecord().insert(session.ExpectedRecord().begin(), "error mode 0x8003");
  session.Finish();
}

// ---- the pipes ----------------------------------------------------------------

// What can be read back of a pipe's protection: an access list, protected
// from inheritance, that allows the host's account and SYSTEM and nobody else.
void CheckPipeSecurity(Session& s, HANDLE pipe, const std::string& which,
                       const std::string& user_sid) {
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD result = GetSecurityInfo(pipe, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                       nullptr, &dacl, nullptr, &descriptor);
  s.Check(result == ERROR_SUCCESS, which + ": reading its security: " + SystemErrorText(result));
  if (result != ERROR_SUCCESS) return;
  std::unique_ptr<void, decltype(&LocalFree)> owned(descriptor, &LocalFree);
  s.Check(dacl != nullptr, which + " has an access list");
  if (dacl == nullptr) return;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  GetSecurityDescriptorControl(descriptor, &control, &revision);
  s.Check((control & SE_DACL_PROTECTED) != 0, which + ": the access list is protected");

  std::multiset<std::string> allowed;
  bool only_allow_entries = true;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (!GetAce(dacl, i, &ace)) continue;
    const auto* header = static_cast<ACE_HEADER*>(ace);
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) {
      only_allow_entries = false;
      continue;
    }
    auto* allow = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    wchar_t* sid = nullptr;
    if (ConvertSidToStringSidW(reinterpret_cast<PSID>(&allow->SidStart), &sid)) {
      allowed.insert(host_test::Narrow(sid));
      LocalFree(sid);
    }
  }
  s.Check(only_allow_entries, which + ": the access list has only allow entries");
  const std::multiset<std::string> expected = {user_sid, "S-1-5-18"};
  std::string listed;
  for (const std::string& sid : allowed) listed += " " + sid;
  s.Check(allowed == expected,
          which + ": allowed are exactly the host's account and SYSTEM, found:" + listed);
}

void CheckPipeShape(Session& s, HANDLE pipe, const std::string& which) {
  DWORD flags = 0, out_size = 0, in_size = 0, instances = 0;
  const bool ok = GetNamedPipeInfo(pipe, &flags, &out_size, &in_size, &instances) != 0;
  s.Check(ok, which + ": pipe information");
  if (!ok) return;
  s.Check((flags & PIPE_TYPE_MESSAGE) != 0, which + " is a message pipe");
  s.Check(instances == 1, which + " allows one instance, found " + std::to_string(instances));
  s.Check(out_size == 4096 && in_size == 4096, which + " buffers of 4096 bytes, found " +
                                                   std::to_string(out_size) + " and " +
                                                   std::to_string(in_size));
}

// A second open of a pipe that serves its one client is refused as busy.
void CheckSecondOpenRefused(Session& s, const std::wstring& name, DWORD access,
                            const std::string& which) {
  HANDLE second = CreateFileW(name.c_str(), access, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  const DWORD error = second == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  if (second != INVALID_HANDLE_VALUE) CloseHandle(second);
  s.Check(error == ERROR_PIPE_BUSY,
          which + ": a second open fails as busy, got: " + SystemErrorText(error));
}

// Two hosts at once each serve their own pair of pipes; and what can be seen
// of each pipe's protection.
TEST(Pipes, TwoHostsEachServeTheirOwnProtectedPair) {
  Session first(TestName() + "_first");
  Session second(TestName() + "_second");
  if (!first.Start() || !second.Start()) return;
  if (!first.WaitStarted() || !second.WaitStarted()) return;
  first.Check(first.Host().InputPipeName() != second.Host().InputPipeName() &&
                  first.Host().OutputPipeName() != second.Host().OutputPipeName(),
              "the two hosts' pipe names differ");
  if (!first.OpenPipes() || !second.OpenPipes()) return;

  const std::string user_sid = CurrentUserSid();
  first.Check(!user_sid.empty(), "the account's SID is known");
  for (Session* s : {&first, &second}) {
    CheckPipeSecurity(*s, s->Host().InputHandle(), "input pipe", user_sid);
    CheckPipeSecurity(*s, s->Host().OutputHandle(), "output pipe", user_sid);
    CheckPipeShape(*s, s->Host().InputHandle(), "input pipe");
    CheckPipeShape(*s, s->Host().OutputHandle(), "output pipe");
    CheckSecondOpenRefused(*s, s->Host().InputPipeName(), GENERIC_WRITE, "input pipe");
    CheckSecondOpenRefused(*s, s->Host().OutputPipeName(), GENERIC_READ, "output pipe");
  }

  first.Command(SettingCommand("set_voice", "voice", "1"), "set_voice 1");
  second.Command(SettingCommand("set_voice", "voice", "2"), "set_voice 2");
  first.Settle();
  second.Settle();
  first.Finish();
  second.Finish();
}

// Opens the host's input pipe while the host is held before its wait for a
// client, retrying until the pipe exists; checks that it opened.
bool OpenInputBeforeTheWait(Session& s) {
  std::string error;
  bool opened = false;
  const auto give_up = std::chrono::steady_clock::now() + host_test::kPatience;
  while (!(opened = s.Host().OpenInput(error)) && std::chrono::steady_clock::now() < give_up) {
    Sleep(20);
  }
  s.Check(opened, "the input pipe opens before the host waits: " + error);
  return opened;
}

// A client that opens the input pipe before the host waits for it is
// served; one that never opens the output pipe gets every outgoing message
// reported as a failed write, and the host goes on serving.
TEST(Pipes, EarlyClientWithoutOutputPipeIsServed) {
  Gate gate(GateName(TestName()));
  Session s(TestName(),
            {{L"BRIVOX_FAKE_GATE", gate.Name()}, {L"BRIVOX_FAKE_GATE_AT_SET_CALLBACKS", L"1"}});
  if (!s.Start()) return;
  // The host is held inside set_callbacks: its pipes exist, it has not
  // printed the start line and has not begun to wait for a client.
  const bool opened = OpenInputBeforeTheWait(s);
  s.Check(s.Host().Stdout().Count() == 0, "no start line yet");
  gate.Open();
  s.WaitStarted();
  s.ExpectedRecord().push_back("wait_gate ok");
  if (!opened) return s.CheckEnd(0);

  s.Send(kCancel);
  s.Script("audio:01;done");
  s.ExpectedRecord().push_back("audio 1 -> 0");
  s.ExpectedRecord().push_back("done -> 0");
  s.Command(SettingCommand("set_voice", "voice", "5"), "set_voice 5");
  const std::string not_connected = SystemErrorText(ERROR_PIPE_LISTENING);
  for (int i = 0; i < 3; ++i) s.ExpectedStdout().push_back(not_connected);
  s.Check(s.Host().Stdout().WaitCount(s.ExpectedStdout().size()),
          "three failed writes are reported");
  s.Finish();
}

// A client that opened the input pipe, wrote its commands and closed it
// again before the host waited for it is served: the host finds the pipe
// already given up (ERROR_NO_DATA), yet reads and executes what was written.
TEST(Pipes, ClientThatClosedBeforeTheWaitIsServed) {
  Gate gate(GateName(TestName()));
  Session s(TestName(),
            {{L"BRIVOX_FAKE_GATE", gate.Name()}, {L"BRIVOX_FAKE_GATE_AT_SET_CALLBACKS", L"1"}});
  if (!s.Start()) return;
  const bool opened = OpenInputBeforeTheWait(s);
  if (opened) {
    s.Send(SettingCommand("set_voice", "voice", "3"));
    s.Send(SpeakCommand("early", "4"));
    s.Send(SettingCommand("set_rate", "rate", "5"));
    s.Host().CloseInput();
  }
  s.Check(s.Host().Stdout().Count() == 0, "no start line yet");
  gate.Open();
  s.WaitStarted();
  auto& record = s.ExpectedRecord();
  record.push_back("wait_gate ok");
  if (!opened) return s.CheckEnd(0);
  for (const std::string& line : {std::string("set_voice 3"), SpeakRecord(4, "early"),
                                   std::string("set_rate 5"), std::string("terminate")}) {
    record.push_back(line);
  }
  s.ExpectedStdout().push_back(SystemErrorText(ERROR_BROKEN_PIPE));
  s.CheckEnd(0);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: host_e2e_tests [GoogleTest flags] <brivox_trel.exe> <engine dll> "
                 "<engine dll with stdcall exports> <engine dll without set_volume>\n");
    return 2;
  }
  wchar_t current[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, current);
  Paths& paths = ThePaths();
  paths.work = std::wstring(current) + L"\\host_e2e";
  paths.host = host_test::WindowsPath(argv[1]);
  paths.engine = host_test::WindowsPath(argv[2]);
  paths.engine_stdcall = host_test::WindowsPath(argv[3]);
  paths.engine_without_set_volume = host_test::WindowsPath(argv[4]);
  ::testing::AddGlobalTestEnvironment(new HostFolders);
  return test_support::RunAllTestsRequiringSome();
}
