#include "host.h"

#include <string>
#include <thread>

#include "dispatcher.h"
#include "message_queue.h"
#include "reader.h"

namespace brivox_trel {
namespace {

constexpr char kInitFailureLine[] = "Engine initialization failure";
constexpr char kInputPipeFailure[] = "Input pipe failure: ";
constexpr char kOutputPipeFailure[] = "Output pipe failure: ";

void Terminate(const HostPlatform& platform) { platform.engine(Export::kTerminate, {}); }

void RegisterCallbacks(const HostPlatform& platform, Callback& callback) {
  const std::array<Word, 3> addresses = platform.bind_callbacks(callback);
  platform.engine(Export::kSetCallbacks, {addresses[0], addresses[1], addresses[2]});
}

// Serves the connected client until the input pipe fails, then lets the
// dispatcher execute everything still queued.
void Serve(const HostPlatform& platform, Callback& callback) {
  MessageQueue queue;
  std::thread dispatcher([&] { MsgHandler(queue, callback, platform.engine); });
  RunReaderLoop(platform.read_input, queue, callback, platform.print);
  queue.Close();
  dispatcher.join();
}

}  // namespace

int RunHost(const HostPlatform& platform, CallbackRecord& record) {
  if (platform.engine(Export::kInitialize, {}) == 0) {
    platform.print(kInitFailureLine);
    return 0;
  }
  if (const Status created = platform.create_input_pipe(); !created) {
    platform.print(kInputPipeFailure + created.Failure().text);
    Terminate(platform);
    return 0;
  }
  if (const Status created = platform.create_output_pipe(); !created) {
    platform.print(kOutputPipeFailure + created.Failure().text);
    platform.close_input();
    Terminate(platform);
    return 0;
  }

  Callback& callback = record.callback;
  RegisterCallbacks(platform, callback);
  platform.print(kStartedLine);

  if (const Status connected = platform.wait_for_client(); !connected) {
    // Never connected: nothing to disconnect, the dispatcher never started.
    platform.print(connected.Failure().text);
  } else {
    Serve(platform, callback);
    platform.disconnect_input();
  }
  // The engine may call back until terminate returns; the gate keeps those
  // late callbacks away from the closed handle.
  record.out.Close(platform.close_output);
  platform.close_input();
  Terminate(platform);
  return 0;
}

}  // namespace brivox_trel
