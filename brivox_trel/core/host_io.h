// The host's small interfaces to its surroundings: one pipe message in, one
// pipe message out, one line on standard output.
#ifndef BRIVOX_TREL_CORE_HOST_IO_H_
#define BRIVOX_TREL_CORE_HOST_IO_H_

#include <cstddef>
#include <functional>
#include <string_view>

#include "result.h"

namespace brivox_trel {

// Reads one pipe message into buffer[0, capacity) and gives its size. A
// message longer than the buffer fails with Error::more_data: its first
// `capacity` bytes were read. Any other failure means the pipe is gone.
using ReadMessage = std::function<Result<std::size_t>(char* buffer, std::size_t capacity)>;

// Writes one pipe message with one write.
using WriteMessage = std::function<Status(std::string_view bytes)>;

// Writes one line (without its "\n") on standard output, unbuffered.
using PrintLine = std::function<void(std::string_view line)>;

}  // namespace brivox_trel

#endif  // BRIVOX_TREL_CORE_HOST_IO_H_
