/*
 * Turns a Windows error code into UTF-8 text by way of a UTF-16 system message, falling back to
 * the bare number.
 */
#include "system_error.h"

#include <windows.h>

namespace brivox_trel {

namespace {

std::string ToUtf8(const wchar_t* text, int length) {
  // The first call only measures; with an explicit length, no terminator is counted.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

// FormatMessageW into a system-allocated buffer; empty when there is no text.
std::wstring FormatSystemMessage(DWORD code, DWORD language) {
  wchar_t* buffer = nullptr;
  // ALLOCATE_BUFFER makes this store a pointer, hence the cast; IGNORE_INSERTS leaves %1 and the
  // like unexpanded, since no arguments are passed.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, language, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text;
  if (length > 0 && buffer != nullptr) text.assign(buffer, length);
  if (buffer != nullptr) LocalFree(buffer);
  return text;
}

}  // namespace

std::string SystemErrorText(unsigned long code) {
  std::wstring text = FormatSystemMessage(code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
  if (text.empty()) text = FormatSystemMessage(code, 0);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
  // Tested after the trim, so a message of line breaks alone also gets the number.
  if (text.empty()) return "winapi error #" + std::to_string(code);
  return ToUtf8(text.data(), static_cast<int>(text.size()));
}

std::string LastErrorText() { return SystemErrorText(GetLastError()); }

}  // namespace brivox_trel
