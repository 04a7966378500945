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
  // A crash in the engine ends the host at once, and a missing library is
  // reported on standard error: no system dialog holds a dead host (and the
  // client's pipes) open until somebody answers it, which a screen-reader
  // user with no speech cannot do.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  // Lines end in "\n" alone: the text mode of the C runtime would make it
  // "\r\n", and clients compare the start line exactly.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // Binding comes before anything else, printing included.
  const Result<EngineLibrary> engine = BindEngineLibrary();
  if (!engine) {
    std::fprintf(stderr, "%s\n", engine.Failure().text.c_str());
    return 2;
  }
  std::setvbuf(stdout, nullptr, _IONBF, 0);

  HostPipes pipes(GetCurrentProcessId());
  HostPlatform platform;
  platform.engine = MakeEngineCall(engine.Value());
  platform.bind_callbacks = BindEngineCallbacks;
  platform.create_input_pipe = [&] { return pipes.CreateInput(); };
  platform.create_output_pipe = [&] { return pipes.CreateOutput(); };
  platform.wait_for_client = [&] { return pipes.WaitForClient(); };
  platform.read_input = [&](char* buffer, std::size_t capacity) {
    return pipes.Read(buffer, capacity);
  };
  platform.write_output = [&](std::string_view bytes) { return pipes.Write(bytes); };
  platform.disconnect_input = [&] { pipes.DisconnectInput(); };
  platform.close_output = [&] { pipes.CloseOutput(); };
  platform.close_input = [&] { pipes.CloseInput(); };
  platform.print = PrintLineToStdout;
  // Never freed: the engine's callbacks may reach it until the process ends.
  auto* record = new CallbackRecord(platform);
  return RunHost(platform, *record);
}
