// The frames the Python tests' helper programs read from their standard
// input: a 4-byte little-endian length, then that many bytes.
#ifndef TARNWICK_TESTS_PYTHON_FRAMES_H_
#define TARNWICK_TESTS_PYTHON_FRAMES_H_

#include <windows.h>

#include <cstdint>
#include <string>

namespace frames {

inline bool ReadExactly(HANDLE in, char* data, DWORD size) {
  while (size > 0) {
    DWORD read = 0;
    if (!ReadFile(in, data, size, &read, nullptr) || read == 0) return false;
    data += read;
    size -= read;
  }
  return true;
}

// False at the end of the input, or when it ends inside a frame.
inline bool ReadFrame(HANDLE in, std::string& frame) {
  unsigned char header[4];
  if (!ReadExactly(in, reinterpret_cast<char*>(header), 4)) return false;
  const std::uint32_t size = header[0] | header[1] << 8 | header[2] << 16 |
                             static_cast<std::uint32_t>(header[3]) << 24;
  frame.assign(size, '\0');
  return size == 0 || ReadExactly(in, frame.data(), size);
}

}  // namespace frames

#endif  // TARNWICK_TESTS_PYTHON_FRAMES_H_
