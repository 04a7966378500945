#include "reader.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <variant>

namespace brivox_trel {

void RunReaderLoop(const ReadMessage& read, MessageQueue& queue, Callback& callback,
                   const PrintLine& print) {
  // One buffer for the loop's whole life; each message is decoded out of it
  // before the next read.
  const std::unique_ptr<char[]> buffer(new char[kReadBufferSize]);
  for (;;) {
    const ReadResult result = read(buffer.get(), kReadBufferSize);
    if (result.status == ReadResult::Status::kFailed) {
      print(result.error);
      return;
    }
    if (result.status == ReadResult::Status::kMoreData) {
      // The rest of that pipe message comes with the next read, as a message
      // of its own.
      print(result.error);
      continue;
    }
    DecodeResult decoded =
        DecodeMessage(std::string_view(buffer.get(), std::min(result.size, kReadBufferSize)));
    if (const std::string* error = std::get_if<std::string>(&decoded)) {
      print(*error);
      continue;
    }
    Message& message = std::get<Message>(decoded);
    // Audio stops now, not when the dispatcher reaches the cancel.
    if (IsCancel(message)) callback.SetSilence(true);
    queue.Put(std::move(message));
  }
}

}  // namespace brivox_trel
