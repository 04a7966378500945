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

}  // namespace

std::wstring PipeName(const wchar_t* base, DWORD process_id) {
  return std::wstring(base) + L"_" + std::to_wstring(process_id);
}

HANDLE CreateHostPipe(const std::wstring& name, DWORD direction, std::string& error) {
  const SecurityDescriptor descriptor = OwnerOnlyDescriptor(error);
  if (!descriptor) return INVALID_HANDLE_VALUE;
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor.get(), FALSE};
  HANDLE pipe = CreateNamedPipeW(
      name.c_str(), direction | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
      kPipeBufferSize, kPipeBufferSize, 0, &attributes);
  if (pipe == INVALID_HANDLE_VALUE) error = LastErrorText();
  return pipe;
}

Failure ConnectClient(HANDLE pipe) {
  if (ConnectNamedPipe(pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED) {
    return std::nullopt;
  }
  return LastErrorText();
}

ReadResult ReadPipeMessage(HANDLE pipe, char* buffer, std::size_t capacity) {
  DWORD read = 0;
  if (ReadFile(pipe, buffer, static_cast<DWORD>(capacity), &read, nullptr)) {
    return {ReadResult::Status::kMessage, read, {}};
  }
  const DWORD code = GetLastError();
  const auto status =
      code == ERROR_MORE_DATA ? ReadResult::Status::kMoreData : ReadResult::Status::kFailed;
  return {status, read, SystemErrorText(code)};
}

Failure WritePipeMessage(HANDLE pipe, std::string_view bytes) {
  DWORD written = 0;
  if (WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
    return std::nullopt;
  }
  return LastErrorText();
}

}  // namespace brivox_trel
