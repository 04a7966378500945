// The output pipe as every thread that sends sees it.
#ifndef BRIVOX_TREL_CORE_OUTPUT_PIPE_H_
#define BRIVOX_TREL_CORE_OUTPUT_PIPE_H_

#include <functional>
#include <shared_mutex>
#include <string_view>

#include "host_io.h"

namespace brivox_trel {

// Messages go out whole, one write each, with no lock ordering writers
// against each other. Close() waits for the writes in flight and stops every
// later one: the engine may call back until terminate returns (and a badly
// behaved one even later), and a closed handle's value may already name
// another object.
class OutputPipe {
 public:
  OutputPipe(WriteMessage write, PrintLine print);

  // Writes `line` as one message; a failure is printed, never retried.
  void Write(std::string_view line);

  // Runs close_handle once no write is in flight; later writes do nothing.
  void Close(const std::function<void()>& close_handle);

  // Reports a fault on standard output (never on the pipe).
  void Print(std::string_view line);

 private:
  WriteMessage write_;
  PrintLine print_;
  std::shared_mutex gate_;
  bool closed_ = false;
};

}  // namespace brivox_trel

#endif  // BRIVOX_TREL_CORE_OUTPUT_PIPE_H_
