// Benchmark of brivox_trel.exe with the stand-in engine: audio throughput from
// the engine's callback to the client, and how soon a cancel silences audio.
//
// Usage: host_bench <brivox_trel.exe> <stand-in dll>   (bench/host/run.sh runs it)
//
// Throughput. The stand-in sends `count` chunks of `size` bytes from a thread
// of its own, back to back ("audio_burst"); the host turns each into a JSON
// line with the audio in base64 and writes it as one message on its output
// pipe; we read the messages. Beside it, the same engine thread in the same
// host process writes the same chunks, raw, as one message each on a pipe
// that this program serves with the host's pipe settings (message mode,
// 4096-byte buffers; "raw_burst"), and the same reader reads them. Both runs
// cross the same process boundary through the same kind of pipe, so the
// difference is what the host adds: the callback, its lock, the base64
// encoding (a third more bytes on the pipe) and the JSON framing.
//
// Cancel latency. The stand-in sends 4096-byte chunks back to back until one
// is dropped and notes QueryPerformanceCounter when the callback answers 1;
// we note the counter just before writing the cancel. The counter is the
// machine's, the same in both processes.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "host_session.h"

namespace {

using host_test::Base64;
using host_test::Collector;
using host_test::HostProcess;

constexpr int kRuns = 3;
// Under Wine a pipe message costs far more than its bytes, so small chunks
// get fewer bytes in all.
constexpr long long kBurstChunks[] = {8192, 2048, 256};
constexpr int kCancels = 50;
constexpr std::size_t kCancelChunk = 4096;

long long Now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t.QuadPart;
}

double Seconds(long long ticks) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return static_cast<double>(ticks) / static_cast<double>(f.QuadPart);
}

// Counts the messages a reader delivers and when the last one came.
class Tally {
 public:
  void Add(const std::string& message) {
    const long long now = Now();
    std::lock_guard<std::mutex> lock(mutex_);
    if (message.rfind(R"({"data":"-2","type":"index"})", 0) == 0) {
      ++cancels_;
      last_cancel_at_ = now;
    } else {
      ++messages_;
      bytes_ += message.size();
      last_at_ = now;
    }
    changed_.notify_all();
  }

  // Waits until `count` messages (not counting "-2" marks) have come.
  bool WaitMessages(long long count, long long& last_at) {
    std::unique_lock<std::mutex> lock(mutex_);
    const bool ok =
        changed_.wait_for(lock, host_test::kPatience * 5, [&] { return messages_ >= count; });
    last_at = last_at_;
    return ok;
  }

  bool WaitCancels(long long count, long long& at) {
    std::unique_lock<std::mutex> lock(mutex_);
    const bool ok =
        changed_.wait_for(lock, host_test::kPatience, [&] { return cancels_ >= count; });
    at = last_cancel_at_;
    return ok;
  }

  long long Messages() {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
  }
  long long Bytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  long long messages_ = 0;
  long long bytes_ = 0;
  long long cancels_ = 0;
  long long last_at_ = 0;
  long long last_cancel_at_ = 0;
};

std::string ScriptCommand(const std::string& actions) {
  return R"({"proc":"speakText","text":")" + Base64("script:" + actions) + R"(","index":0})";
}

// The engine's record lines that start with `prefix`.
std::vector<std::string> RecordLines(const std::wstring& record, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : host_test::ReadLines(record)) {
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  }
  return found;
}

// Polls the record until it holds `count` lines starting with `prefix`.
bool WaitRecordLines(const std::wstring& record, const std::string& prefix, std::size_t count) {
  const auto give_up = std::chrono::steady_clock::now() + host_test::kPatience;
  while (RecordLines(record, prefix).size() < count) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    Sleep(1);
  }
  return true;
}

struct Bench {
  HostProcess& host;
  Tally& host_tally;
  Tally& raw_tally;
  HANDLE raw_pipe;
  Collector& raw_reader;
  std::wstring record;
  bool raw_connected = false;

  // Audio MB/s of one burst through the host.
  double HostBurst(std::size_t size, long long count) {
    const long long before = host_tally.Messages();
    const long long start = Now();
    host.Write(
        ScriptCommand("thread;audio_burst:" + std::to_string(size) + ":" + std::to_string(count)));
    long long end = 0;
    if (!host_tally.WaitMessages(before + count, end)) return 0;
    return static_cast<double>(size) * static_cast<double>(count) / Seconds(end - start) / 1e6;
  }

  // The same bytes written raw by the same engine thread.
  double RawBurst(std::size_t size, long long count) {
    const long long before = raw_tally.Messages();
    const long long start = Now();
    host.Write(
        ScriptCommand("thread;raw_burst:" + std::to_string(size) + ":" + std::to_string(count)));
    if (!raw_connected) {
      // The stand-in opens our pipe at its first raw burst.
      if (!ConnectNamedPipe(raw_pipe, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) {
        return 0;
      }
      raw_reader.Start(raw_pipe, Collector::Mode::kMessages);
      raw_connected = true;
    }
    long long end = 0;
    if (!raw_tally.WaitMessages(before + count, end)) return 0;
    return static_cast<double>(size) * static_cast<double>(count) / Seconds(end - start) / 1e6;
  }

  void Throughput() {
    std::printf("Audio throughput, engine thread -> client, one pipe message per chunk\n");
    std::printf("(MB = 10^6 bytes of audio; median of %d runs)\n\n", kRuns);
    std::printf("%10s %8s %22s %14s %8s\n", "chunk", "chunks", "host, JSON+base64 MB/s",
                "raw pipe MB/s", "ratio");
    constexpr std::size_t kSizes[] = {256, 4096, 65536};
    for (int which = 0; which < 3; ++which) {
      const std::size_t size = kSizes[which];
      const long long count = kBurstChunks[which];
      // One short run of each first, so that both paths are warm.
      HostBurst(size, count / 16);
      RawBurst(size, count / 16);
      std::vector<double> through_host, raw;
      for (int run = 0; run < kRuns; ++run) {
        through_host.push_back(HostBurst(size, count));
        raw.push_back(RawBurst(size, count));
      }
      std::sort(through_host.begin(), through_host.end());
      std::sort(raw.begin(), raw.end());
      const double h = through_host[kRuns / 2];
      const double r = raw[kRuns / 2];
      const std::string label =
          size >= 1024 ? std::to_string(size / 1024) + " KiB" : std::to_string(size) + " B";
      std::printf("%10s %8lld %22.1f %14.1f %8.2f\n", label.c_str(), count, h, r,
                  r > 0 ? h / r : 0.0);
      std::fflush(stdout);
    }
  }

  void CancelLatency() {
    std::vector<double> to_drop_ms, to_mark_ms;
    for (int i = 0; i < kCancels; ++i) {
      const long long audio_before = host_tally.Messages();
      // speakText lasts while the engine speaks, as with a real engine, so
      // the dispatcher reaches the cancel only once the audio has stopped.
      host.Write(ScriptCommand("thread_join;audio_until_cancelled:" + std::to_string(kCancelChunk) +
                               ":0"));
      long long unused = 0;
      if (!host_tally.WaitMessages(audio_before + 1, unused)) break;
      const long long written_at = Now();
      host.Write(R"({"proc":"cancel"})");
      long long mark_at = 0;
      if (!host_tally.WaitCancels(i + 1, mark_at)) break;
      if (!WaitRecordLines(record, "thread: audio_until_cancelled ", i + 1)) break;
      const std::vector<std::string> drops = RecordLines(record, "thread: dropped_qpc ");
      if (drops.size() != static_cast<std::size_t>(i + 1)) break;
      const long long dropped_at = std::stoll(drops.back().substr(20));
      to_drop_ms.push_back(Seconds(dropped_at - written_at) * 1e3);
      to_mark_ms.push_back(Seconds(mark_at - written_at) * 1e3);
    }
    if (to_drop_ms.empty()) {
      std::printf("\ncancel latency: no measurement\n");
      return;
    }
    std::sort(to_drop_ms.begin(), to_drop_ms.end());
    std::sort(to_mark_ms.begin(), to_mark_ms.end());
    std::printf("\nCancel latency, %zu cancels while 4 KiB chunks go out back to back\n\n",
                to_drop_ms.size());
    std::printf("%-44s %10s %10s\n", "", "median ms", "max ms");
    std::printf("%-44s %10.3f %10.3f\n", "write of cancel -> first chunk dropped",
                to_drop_ms[to_drop_ms.size() / 2], to_drop_ms.back());
    std::printf("%-44s %10.3f %10.3f\n", "write of cancel -> index \"-2\" read",
                to_mark_ms[to_mark_ms.size() / 2], to_mark_ms.back());
  }
};

bool PrepareFolder(const std::wstring& folder, const std::wstring& exe, const std::wstring& dll) {
  CreateDirectoryW(folder.c_str(), nullptr);
  return CopyFileW(exe.c_str(), (folder + L"\\brivox_trel.exe").c_str(), FALSE) &&
         CopyFileW(dll.c_str(), (folder + L"\\brivox_trel.dll").c_str(), FALSE);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: host_bench <brivox_trel.exe> <engine dll>\n");
    return 2;
  }
  wchar_t current[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, current);
  const std::wstring folder = std::wstring(current) + L"\\host_bench";
  if (!PrepareFolder(folder, host_test::WindowsPath(argv[1]), host_test::WindowsPath(argv[2]))) {
    std::fprintf(stderr, "cannot copy the host and the engine to %s\n",
                 host_test::Narrow(folder).c_str());
    return 2;
  }
  const std::wstring record = folder + L"\\record.txt";
  DeleteFileW(record.c_str());
  const std::wstring raw_name =
      L"\\\\.\\pipe\\host_bench_raw_" + std::to_wstring(GetCurrentProcessId());
  HANDLE raw_pipe = CreateNamedPipeW(raw_name.c_str(), PIPE_ACCESS_INBOUND,
                                     PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 4096,
                                     4096, 0, nullptr);
  if (raw_pipe == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "cannot create the raw pipe\n");
    return 2;
  }

  Tally host_tally, raw_tally;
  Collector raw_reader;
  raw_reader.KeepItems(false);
  raw_reader.OnItem([&](const std::string& m) { raw_tally.Add(m); });

  HostProcess host;
  host.Output().KeepItems(false);
  host.OnOutput([&](const std::string& m) { host_tally.Add(m); });
  std::string error;
  if (!host.Start(folder + L"\\brivox_trel.exe", folder,
                  {{L"BRIVOX_FAKE_RECORD", record},
                   {L"BRIVOX_FAKE_TIMESTAMPS", L"1"},
                   {L"BRIVOX_FAKE_RAW_PIPE", raw_name}},
                  error) ||
      !host.WaitStarted() || !host.OpenInput(error) || !host.OpenOutput(error)) {
    std::fprintf(stderr, "cannot start the host: %s\n", error.c_str());
    return 2;
  }

  Bench bench{host, host_tally, raw_tally, raw_pipe, raw_reader, record};
  bench.Throughput();
  bench.CancelLatency();

  host.CloseInput();
  DWORD status = 0;
  host.WaitExit(status);
  std::printf("\nhost exit status %lu\n", status);
  return status == 0 ? 0 : 1;
}
