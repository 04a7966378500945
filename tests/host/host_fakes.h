// Fakes of the host's surroundings shared by the core's tests: a log of
// events in the order they happen, a pipe reader fed from a script, a pipe
// writer and a printer that record, and an engine that records its calls.
#ifndef BRIVOX_TREL_TESTS_HOST_HOST_FAKES_H_
#define BRIVOX_TREL_TESTS_HOST_HOST_FAKES_H_

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "callback.h"
#include "engine.h"
#include "host_io.h"
#include "output_pipe.h"
#include "result.h"

namespace brivox_trel::testing {

// A generous guard: waits end with a failure instead of hanging the run.
inline constexpr std::chrono::seconds kGuard{30};

// Events from every thread, one sequence.
class EventLog {
 public:
  void Add(std::string event) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(event));
    changed_.notify_all();
  }

  std::vector<std::string> Events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }

  // Waits until `event` has been logged; false when the guard ran out.
  bool WaitFor(const std::string& event) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kGuard, [&] {
      return std::find(events_.begin(), events_.end(), event) != events_.end();
    });
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::string> events_;
};

// A one-shot signal between threads.
class Latch {
 public:
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

  bool Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kGuard, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

class RecordingPrinter {
 public:
  explicit RecordingPrinter(EventLog* log = nullptr) : log_(log) {}

  PrintLine Function() {
    return [this](std::string_view line) {
      std::function<void(const std::string&)> hook;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.emplace_back(line);
        hook = on_line_;
      }
      if (log_ != nullptr) log_->Add("print:" + std::string(line));
      if (hook) hook(std::string(line));
    };
  }

  // Runs after each line is recorded, on the printing thread.
  void OnLine(std::function<void(const std::string&)> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    on_line_ = std::move(hook);
  }

  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

 private:
  EventLog* log_;
  std::mutex mutex_;
  std::vector<std::string> lines_;
  std::function<void(const std::string&)> on_line_;
};

// Records each message as one whole write; can fail every write.
class RecordingWriter {
 public:
  explicit RecordingWriter(EventLog* log = nullptr) : log_(log) {}

  WriteMessage Function() {
    return [this](std::string_view bytes) -> Status {
      std::function<void(const std::string&)> hook;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        hook = on_write_;
      }
      if (hook) hook(std::string(bytes));
      std::lock_guard<std::mutex> lock(mutex_);
      if (failure_) return Error{*failure_};
      messages_.emplace_back(bytes);
      if (log_ != nullptr) log_->Add("write:" + std::string(bytes));
      return Ok();
    };
  }

  void FailWith(std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    failure_ = std::move(text);
  }

  // Runs at the start of each write, on the writing thread.
  void OnWrite(std::function<void(const std::string&)> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    on_write_ = std::move(hook);
  }

  std::vector<std::string> Messages() {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
  }

  std::size_t Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_.size();
  }

 private:
  EventLog* log_;
  std::mutex mutex_;
  std::vector<std::string> messages_;
  std::optional<std::string> failure_;
  std::function<void(const std::string&)> on_write_;
};

// A message-mode pipe as the reader sees it: each scripted message comes
// whole, or in buffer-sized parts with "more data" for all but the last,
// like a Windows message pipe. A scripted failure, or the end of the script,
// ends the reading.
class ScriptedPipe {
 public:
  static constexpr char kMoreDataText[] = "More data is available.";
  static constexpr char kClosedText[] = "The pipe has been ended.";

  struct Step {
    std::string bytes;
    std::optional<std::string> failure;  // a failed read instead of a message
    std::function<void()> before;        // runs when this step is read
  };

  static Step MessageStep(std::string bytes, std::function<void()> before = {}) {
    return Step{std::move(bytes), std::nullopt, std::move(before)};
  }
  static Step FailureStep(std::string text, std::function<void()> before = {}) {
    return Step{{}, std::move(text), std::move(before)};
  }

  explicit ScriptedPipe(std::vector<Step> steps) : steps_(steps.begin(), steps.end()) {}

  ReadMessage Function() {
    return [this](char* buffer, std::size_t capacity) { return Read(buffer, capacity); };
  }

  int Reads() const { return reads_; }

 private:
  Result<std::size_t> Read(char* buffer, std::size_t capacity) {
    ++reads_;
    if (!rest_) {
      if (steps_.empty()) return Error{kClosedText};
      Step step = std::move(steps_.front());
      steps_.pop_front();
      if (step.before) step.before();
      if (step.failure) return Error{*step.failure};
      rest_ = std::move(step.bytes);
    }
    const std::size_t size = std::min(rest_->size(), capacity);
    std::memcpy(buffer, rest_->data(), size);
    if (size < rest_->size()) {
      rest_->erase(0, size);
      return Error{kMoreDataText, /*more_data=*/true};
    }
    rest_.reset();
    return size;
  }

  std::deque<Step> steps_;
  std::optional<std::string> rest_;
  int reads_ = 0;
};

// One engine call as recorded: the export and its argument words; for
// speakText the text read up to its terminating zero byte.
struct EngineCallRecord {
  Export which;
  std::vector<Word> args;
  std::string text;

  bool operator==(const EngineCallRecord& other) const {
    return which == other.which && args == other.args && text == other.text;
  }
};

// "name(arg, ...)" with int32 arguments, or speakText("text", index).
inline std::string Describe(const EngineCallRecord& call) {
  std::string text(ExportName(call.which));
  text += '(';
  if (call.which == Export::kSpeakText) {
    text += '"' + call.text + "\", " +
            std::to_string(static_cast<std::int32_t>(static_cast<std::intptr_t>(call.args.at(1))));
  } else {
    for (std::size_t i = 0; i < call.args.size(); ++i) {
      if (i > 0) text += ", ";
      text += std::to_string(static_cast<std::int32_t>(static_cast<std::intptr_t>(call.args[i])));
    }
  }
  return text + ')';
}

class RecordingEngine {
 public:
  using Hook = std::function<Word(const EngineCallRecord&)>;

  explicit RecordingEngine(EventLog* log = nullptr) : log_(log) {}

  // What the export does after its call was recorded; by default it returns 1.
  void On(Export which, Hook hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    hooks_[which] = std::move(hook);
  }

  EngineCall Function() {
    return [this](Export which, std::initializer_list<Word> args) -> Word {
      EngineCallRecord call{which, std::vector<Word>(args), {}};
      if (which == Export::kSpeakText) call.text = reinterpret_cast<const char*>(call.args.at(0));
      Hook hook;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(call);
        const auto found = hooks_.find(which);
        if (found != hooks_.end()) hook = found->second;
      }
      if (log_ != nullptr) log_->Add("engine:" + Describe(call));
      return hook ? hook(call) : 1;
    };
  }

  std::vector<EngineCallRecord> Calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }

  std::vector<std::string> Described() {
    std::vector<std::string> described;
    for (const auto& call : Calls()) described.push_back(Describe(call));
    return described;
  }

 private:
  EventLog* log_;
  std::mutex mutex_;
  std::vector<EngineCallRecord> calls_;
  std::map<Export, Hook> hooks_;
};

// The lines the callback record sends.
inline std::string AudioLine(std::string_view base64) {
  return "{\"data\":\"" + std::string(base64) + "\",\"type\":\"audio\"}\n";
}
inline std::string IndexLine(std::int32_t index) {
  return "{\"data\":\"" + std::to_string(index) + "\",\"type\":\"index\"}\n";
}
inline constexpr char kDoneLine[] = "{\"data\":\"\",\"type\":\"done\"}\n";

}  // namespace brivox_trel::testing

#endif  // BRIVOX_TREL_TESTS_HOST_HOST_FAKES_H_
