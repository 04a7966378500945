#include "reader.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace brivox_trel {

void RunReaderLoop(const ReadMessage& read, MessageQueue& queue, Callback& callback,
                   const PrintLine& print) {
  // One buffer for the loop's whole life; each message is decoded out of it
  // before the next read.
  const std::unique_ptr<char[]> buffer(new char[kReadBufferSize]);
  for (;;) {
    const Result<std::size_t> read_size = read(buffer.get(), kReadBufferSize);
    if (!read_size) {
      print(read_size.Failure().text);
      // The rest of a longer message comes with the next read, as a message
      // of its own; any other failure means the client is gone.
      if (read_size.Failure().more_data) continue;
      return;
    }
    Result<Message> decoded =
        DecodeMessage(std::string_view(buffer.get(), std::min(read_size.Value(), kReadBufferSize)));
    if (!decoded) {
      print(decoded.Failure().text);
      continue;
    }
    // Audio stops now, not when the dispatcher reaches the cancel (callback.h).
    if (IsCancel(decoded.Value())) callback.SetSilence(true);
    queue.Put(std::move(decoded.Value()));
  }
}

}  // namespace brivox_trel
