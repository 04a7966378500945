// The host's small interfaces to its surroundings: one pipe message in, one
// pipe message out, one line on standard output.
#ifndef BRIVOX_TREL_CORE_HOST_IO_H_
#define BRIVOX_TREL_CORE_HOST_IO_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace brivox_trel {

// The text of a failed system call, or nothing on success.
using Failure = std::optional<std::string>;

struct ReadResult {
  enum class Status {
    kMessage,   // `size` bytes hold one whole pipe message
    kMoreData,  // the message was longer than the buffer; `size` bytes are its start
    kFailed,    // the pipe is gone (or broken): the reader stops
  };
  Status status = Status::kFailed;
  std::size_t size = 0;
  std::string error;  // the system's text, for kMoreData and kFailed
};

// Reads one pipe message into buffer[0, capacity).
using ReadMessage = std::function<ReadResult(char* buffer, std::size_t capacity)>;

// Writes one pipe message with one write.
using WriteMessage = std::function<Failure(std::string_view bytes)>;

// Writes one line (without its "\n") on standard output, unbuffered.
using PrintLine = std::function<void(std::string_view line)>;

}  // namespace brivox_trel

#endif  // BRIVOX_TREL_CORE_HOST_IO_H_
