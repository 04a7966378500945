// The reader loop: pipe messages in, decoded commands onto the queue.
#ifndef BRIVOX_TREL_CORE_READER_H_
#define BRIVOX_TREL_CORE_READER_H_

#include <cstddef>

#include "callback.h"
#include "host_io.h"
#include "message_queue.h"

namespace brivox_trel {

inline constexpr std::size_t kReadBufferSize = 32768;

// Reads until the pipe fails. A "cancel" silences audio before it is queued.
void RunReaderLoop(const ReadMessage& read, MessageQueue& queue, Callback& callback,
                   const PrintLine& print);

}  // namespace brivox_trel

#endif  // BRIVOX_TREL_CORE_READER_H_
