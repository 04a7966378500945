// The host's life from a bound engine to exit: start-up, serving one client,
// and the shutdown order.
#ifndef BRIVOX_TREL_CORE_HOST_H_
#define BRIVOX_TREL_CORE_HOST_H_

#include <array>
#include <functional>

#include "callback.h"
#include "engine.h"
#include "host_io.h"
#include "output_pipe.h"
#include "result.h"

namespace brivox_trel {

// What the host needs of its platform, the engine already bound.
struct HostPlatform {
  EngineCall engine;
  // Addresses of the audio, index and done callbacks, bound to the record.
  std::function<std::array<Word, 3>(Callback&)> bind_callbacks;
  std::function<Status()> create_input_pipe;
  std::function<Status()> create_output_pipe;
  std::function<Status()> wait_for_client;  // a client that is already there counts
  ReadMessage read_input;
  WriteMessage write_output;
  std::function<void()> disconnect_input;
  std::function<void()> close_output;
  std::function<void()> close_input;
  PrintLine print;
};

inline constexpr char kStartedLine[] = "Server has been started successfully";

// The output pipe and the record the engine calls back into. The engine may
// call back until terminate returns, and a badly behaved one even later, so
// the program keeps them until the process ends.
struct CallbackRecord {
  explicit CallbackRecord(const HostPlatform& platform)
      : out(platform.write_output, platform.print), callback(out) {}
  OutputPipe out;
  Callback callback;
};

// Runs the host and returns its exit status.
int RunHost(const HostPlatform& platform, CallbackRecord& record);

}  // namespace brivox_trel

#endif  // BRIVOX_TREL_CORE_HOST_H_
