// The record the engine calls back into: audio, index marks and end of
// speech go out as JSON lines on the output pipe.
#ifndef BRIVOX_TREL_CORE_CALLBACK_H_
#define BRIVOX_TREL_CORE_CALLBACK_H_

#include <cstdint>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>

#include "host_io.h"

namespace brivox_trel {

// The output pipe as every thread that sends sees it. Messages go out whole,
// one write each, with no lock ordering writers against each other; Close()
// waits for writes in flight and stops every later one, so that no callback
// ever writes to a handle that has been closed.
class OutputPipe {
 public:
  OutputPipe(WriteMessage write, PrintLine print);

  // Writes `line` as one message; a failure is printed, never retried.
  void Write(std::string_view line);

  // Runs close_handle once no write is in flight; later writes do nothing.
  void Close(const std::function<void()>& close_handle);

  // Reports a fault on standard output (never on the pipe).
  void Print(std::string_view line);

 private:
  WriteMessage write_;
  PrintLine print_;
  std::shared_mutex gate_;
  bool closed_ = false;
};

class Callback {
 public:
  explicit Callback(OutputPipe& out);

  // Engine callbacks. ProcessAudio returns 1 when the chunk was dropped
  // because a cancel is pending, else 0; the others return 0.
  int ProcessAudio(const void* data, std::int32_t length);
  int OnIndex(std::int32_t index);
  int DoneAudio();

  void SetSilence(bool value);

  // {"data":"<data>","type":"<type>"} and a line feed, as one pipe message.
  // Both texts are written as they are: callers pass only characters that
  // need no escaping in JSON.
  void Send(std::string_view type, std::string_view data);

 private:
  OutputPipe& out_;
  std::mutex mutex_;  // guards silence_; held by ProcessAudio across its write
  bool silence_ = false;
};

}  // namespace brivox_trel

#endif  // BRIVOX_TREL_CORE_CALLBACK_H_
