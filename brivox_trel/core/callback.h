// The record the engine calls back into: audio, index marks and end of
// speech go out as JSON lines on the output pipe.
#ifndef BRIVOX_TREL_CORE_CALLBACK_H_
#define BRIVOX_TREL_CORE_CALLBACK_H_

#include <cstdint>
#include <mutex>
#include <string_view>

#include "output_pipe.h"

namespace brivox_trel {

// How a cancel takes effect at once while the commands queued before it still
// run in order. The silence flag, guarded by the mutex, carries it:
//  1. The reader calls SetSilence(true) the moment it reads a "cancel",
//     before it queues the command: from then on ProcessAudio drops every
//     chunk (and answers 1), whichever earlier command it belongs to.
//  2. The dispatcher keeps running the commands queued before the cancel;
//     their index marks and done notices still go out.
//  3. When the dispatcher reaches the "cancel" itself it calls
//     SetSilence(false) and then OnIndex(-2), which tells the client that
//     every command sent before the cancel has reached the engine.
// The flag is not a count: the first cancel the dispatcher reaches ends the
// silence even while a later one still waits in the queue.
class Callback {
 public:
  explicit Callback(OutputPipe& out);

  // Engine callbacks. ProcessAudio returns 1 when the chunk was dropped
  // because a cancel is pending, else 0; the others return 0.
  int ProcessAudio(const void* data, std::int32_t length);
  int OnIndex(std::int32_t index);
  int DoneAudio();

  // Sets the silence flag (see above). Waits while ProcessAudio writes a
  // chunk, so that a cancel never cuts a chunk and no chunk starts after
  // SetSilence(true) has returned.
  void SetSilence(bool value);

 private:
  // {"data":"<data>","type":"<type>"} and a line feed, as one pipe message.
  // Both texts are written as they are: callers pass only characters that
  // need no escaping in JSON.
  void Send(std::string_view type, std::string_view data);

  OutputPipe& out_;
  std::mutex mutex_;  // guards silence_; held by ProcessAudio across its write
  bool silence_ = false;
};

}  // namespace brivox_trel

#endif  // BRIVOX_TREL_CORE_CALLBACK_H_
