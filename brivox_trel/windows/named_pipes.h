// The host's two named pipes.
#ifndef BRIVOX_TREL_WINDOWS_NAMED_PIPES_H_
#define BRIVOX_TREL_WINDOWS_NAMED_PIPES_H_

#include <windows.h>

#include <string>

#include "host_io.h"

namespace brivox_trel {

inline constexpr wchar_t kInputPipeBase[] = L"\\\\.\\pipe\\BrivoxInPipe";
inline constexpr wchar_t kOutputPipeBase[] = L"\\\\.\\pipe\\BrivoxOutPipe";

// "<base>_<process ID>".
std::wstring PipeName(const wchar_t* base, DWORD process_id);

// Creates a blocking message pipe of one instance. Only the account the host
// runs as and SYSTEM may open it, remote clients are refused, and a name that
// another process already serves makes creation fail instead of sharing it.
// On failure returns INVALID_HANDLE_VALUE and the error's text.
HANDLE CreateHostPipe(const std::wstring& name, DWORD direction, std::string& error);

// Waits for the client; one that opened the pipe before counts as connected.
Failure ConnectClient(HANDLE pipe);

// One synchronous read of at most `capacity` bytes.
ReadResult ReadPipeMessage(HANDLE pipe, char* buffer, std::size_t capacity);

// One synchronous write of the whole message.
Failure WritePipeMessage(HANDLE pipe, std::string_view bytes);

}  // namespace brivox_trel

#endif  // BRIVOX_TREL_WINDOWS_NAMED_PIPES_H_
