// brivox_trel: hosts the 32-bit speech engine and serves one client over two
// named pipes. This file wires the Windows pieces into the host's core.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "engine_callbacks.h"
#include "engine_library.h"
#include "host.h"
#include "named_pipes.h"

namespace {

using namespace brivox_trel;

// One line, one write, at the moment of the event.
void PrintLineToStdout(std::string_view line) {
  std::string text(line);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

int main() {
  // Lines end in "\n" alone: the text mode of the C runtime would make it
  // "\r\n", and clients compare the start line exactly.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // Binding comes before anything else, printing included.
  const BindResult bound = BindEngineLibrary();
  if (!bound.library) {
    std::fprintf(stderr, "%s\n", bound.error.c_str());
    return 2;
  }
  std::setvbuf(stdout, nullptr, _IONBF, 0);

  const DWORD process_id = GetCurrentProcessId();
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;

  HostPlatform platform;
  platform.engine = MakeEngineCall(*bound.library);
  platform.bind_callbacks = BindEngineCallbacks;
  platform.create_input_pipe = [&]() -> Failure {
    std::string error;
    input = CreateHostPipe(PipeName(kInputPipeBase, process_id), PIPE_ACCESS_INBOUND, error);
    if (input == INVALID_HANDLE_VALUE) return error;
    return std::nullopt;
  };
  platform.create_output_pipe = [&]() -> Failure {
    std::string error;
    output = CreateHostPipe(PipeName(kOutputPipeBase, process_id), PIPE_ACCESS_OUTBOUND, error);
    if (output == INVALID_HANDLE_VALUE) return error;
    return std::nullopt;
  };
  platform.wait_for_client = [&] { return ConnectClient(input); };
  platform.read_input = [&](char* buffer, std::size_t capacity) {
    return ReadPipeMessage(input, buffer, capacity);
  };
  platform.write_output = [&](std::string_view bytes) { return WritePipeMessage(output, bytes); };
  platform.disconnect_input = [&] { DisconnectNamedPipe(input); };
  platform.close_output = [&] { CloseHandle(output); };
  platform.close_input = [&] { CloseHandle(input); };
  platform.print = PrintLineToStdout;
  // Never freed: the engine's callbacks may reach it until the process ends.
  auto* record = new CallbackRecord(platform);
  return RunHost(platform, *record);
}
