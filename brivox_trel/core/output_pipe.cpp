/*
 * Forwards lines to the pipe's write function until Close marks the pipe closed under the
 * exclusive lock; later writes are silently dropped.
 */
#include "output_pipe.h"

#include <mutex>
#include <utility>

namespace brivox_trel {

OutputPipe::OutputPipe(WriteMessage write, PrintLine print)
    : write_(std::move(write)), print_(std::move(print)) {}

void OutputPipe::Write(std::string_view line) {
  // Writers share the gate with each other; only Close excludes them.
  std::shared_lock<std::shared_mutex> lock(gate_);
  if (closed_) return;
  if (const Status written = write_(line); !written) print_(written.Failure().text);
}

void OutputPipe::Close(const std::function<void()>& close_handle) {
  // Waits for writes in progress, so the handle is not closed under them.
  std::unique_lock<std::shared_mutex> lock(gate_);
  if (closed_) return;
  closed_ = true;
  close_handle();
}

void OutputPipe::Print(std::string_view line) { print_(line); }

}  // namespace brivox_trel
