// The host's two named pipes, named after its process.
#ifndef BRIVOX_TREL_WINDOWS_NAMED_PIPES_H_
#define BRIVOX_TREL_WINDOWS_NAMED_PIPES_H_

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "result.h"

namespace brivox_trel {

inline constexpr wchar_t kInputPipeBase[] = L"\\\\.\\pipe\\BrivoxInPipe";
inline constexpr wchar_t kOutputPipeBase[] = L"\\\\.\\pipe\\BrivoxOutPipe";

// "<base>_<process ID>".
std::wstring PipeName(const wchar_t* base, DWORD process_id);

// Each pipe is a blocking message pipe of one instance. Only the account the
// host runs as and SYSTEM may open it, remote clients are refused, and a name
// that another process already serves makes creation fail instead of sharing
// it. Failures carry the system's text.
class HostPipes {
 public:
  explicit HostPipes(DWORD process_id);

  Status CreateInput();
  Status CreateOutput();

  // Waits for the client; one that opened the input pipe before counts, even
  // when it has closed it again.
  Status WaitForClient();

  // One synchronous read of at most `capacity` bytes from the input pipe.
  Result<std::size_t> Read(char* buffer, std::size_t capacity);

  // One synchronous write of the whole message on the output pipe.
  Status Write(std::string_view bytes);

  void DisconnectInput();
  void CloseOutput();
  void CloseInput();

 private:
  std::wstring input_name_;
  std::wstring output_name_;
  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE output_ = INVALID_HANDLE_VALUE;
};

}  // namespace brivox_trel

#endif  // BRIVOX_TREL_WINDOWS_NAMED_PIPES_H_
