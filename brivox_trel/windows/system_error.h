// The text of a Windows error code, as the host prints it.
#ifndef BRIVOX_TREL_WINDOWS_SYSTEM_ERROR_H_
#define BRIVOX_TREL_WINDOWS_SYSTEM_ERROR_H_

#include <string>

namespace brivox_trel {

// The system's message for `code` in UTF-8 (US English where the system has
// it), without trailing line breaks; "winapi error #<code>" where it has none.
std::string SystemErrorText(unsigned long code);

// The same for the calling thread's last error.
std::string LastErrorText();

}  // namespace brivox_trel

#endif  // BRIVOX_TREL_WINDOWS_SYSTEM_ERROR_H_
