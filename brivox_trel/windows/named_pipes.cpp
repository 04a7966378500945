#include "named_pipes.h"

#include <sddl.h>

#include <memory>
#include <vector>

#include "system_error.h"

namespace brivox_trel {

namespace {

constexpr DWORD kPipeBufferSize = 4096;

// The string form of the SID of the account this process runs as.
std::wstring CurrentUserSid(std::string& error) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    error = LastErrorText();
    return {};
  }
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  std::wstring sid;
  if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
    wchar_t* text = nullptr;
    if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
      sid = text;
      LocalFree(text);
    }
  }
  if (sid.empty()) error = LastErrorText();
  CloseHandle(token);
  return sid;
}

struct LocalFreeDeleter {
  void operator()(void* p) const { LocalFree(p); }
};
using SecurityDescriptor = std::unique_ptr<void, LocalFreeDeleter>;

// Full access for this account and SYSTEM, nothing for anyone else; the
// access list is protected from inherited entries.
SecurityDescriptor OwnerOnlyDescriptor(std::string& error) {
  const std::wstring sid = CurrentUserSid(error);
  if (sid.empty()) return nullptr;
  const std::wstring sddl = L"D:P(A;;GA;;;" + sid + L")(A;;GA;;;SY)";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                            &descriptor, nullptr)) {
    error = LastErrorText();
    return nullptr;
  }
  return SecurityDescriptor(descriptor);
}

// A pipe of the host's kind, or the system's text of why it could not be made.
Result<HANDLE> CreateHostPipe(const std::wstring& name, DWORD direction) {
  std::string error;
  const SecurityDescriptor descriptor = OwnerOnlyDescriptor(error);
  if (!descriptor) return Error{error};
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor.get(), FALSE};
  HANDLE pipe = CreateNamedPipeW(
      name.c_str(), direction | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
      kPipeBufferSize, kPipeBufferSize, 0, &attributes);
  if (pipe == INVALID_HANDLE_VALUE) return Error{LastErrorText()};
  return pipe;
}

}  // namespace

std::wstring PipeName(const wchar_t* base, DWORD process_id) {
  return std::wstring(base) + L"_" + std::to_wstring(process_id);
}

HostPipes::HostPipes(DWORD process_id)
    : input_name_(PipeName(kInputPipeBase, process_id)),
      output_name_(PipeName(kOutputPipeBase, process_id)) {}

Status HostPipes::CreateInput() {
  Result<HANDLE> pipe = CreateHostPipe(input_name_, PIPE_ACCESS_INBOUND);
  if (!pipe) return pipe.Failure();
  input_ = pipe.Value();
  return Ok();
}

Status HostPipes::CreateOutput() {
  Result<HANDLE> pipe = CreateHostPipe(output_name_, PIPE_ACCESS_OUTBOUND);
  if (!pipe) return pipe.Failure();
  output_ = pipe.Value();
  return Ok();
}

Status HostPipes::WaitForClient() {
  if (ConnectNamedPipe(input_, nullptr)) return Ok();
  // A client that opened the pipe before the wait is connected; one that has
  // also written its commands and closed it already (ERROR_NO_DATA) still left
  // them in the pipe, and the reader takes them before it finds the pipe gone.
  const DWORD code = GetLastError();
  if (code == ERROR_PIPE_CONNECTED || code == ERROR_NO_DATA) return Ok();
  return Error{SystemErrorText(code)};
}

Result<std::size_t> HostPipes::Read(char* buffer, std::size_t capacity) {
  DWORD read = 0;
  if (ReadFile(input_, buffer, static_cast<DWORD>(capacity), &read, nullptr)) {
    return std::size_t{read};
  }
  const DWORD code = GetLastError();
  return Error{SystemErrorText(code), code == ERROR_MORE_DATA};
}

Status HostPipes::Write(std::string_view bytes) {
  DWORD written = 0;
  if (WriteFile(output_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
    return Ok();
  }
  return Error{LastErrorText()};
}

void HostPipes::DisconnectInput() { DisconnectNamedPipe(input_); }

void HostPipes::CloseOutput() { CloseHandle(output_); }

void HostPipes::CloseInput() { CloseHandle(input_); }

}  // namespace brivox_trel
