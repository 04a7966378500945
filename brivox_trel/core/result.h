// The one shape of everything in the host that can fail: a value, or the text
// that says why (the system's message, or the JSON reader's).
//
//   Error, Result<T>, Status, Ok
#ifndef BRIVOX_TREL_CORE_RESULT_H_
#define BRIVOX_TREL_CORE_RESULT_H_

#include <string>
#include <utility>
#include <variant>

namespace brivox_trel {

struct Error {
  std::string text;
  // Only a pipe read sets it: the message was longer than the buffer, its
  // start was read, and the rest comes with the next read.
  bool more_data = false;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  // Implicit, so that a function simply returns its value or an Error.
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool Succeeded() const { return state_.index() == 0; }
  explicit operator bool() const { return Succeeded(); }

  T& Value() { return std::get<0>(state_); }
  const T& Value() const { return std::get<0>(state_); }
  const Error& Failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

// The result of an operation that gives nothing back when it succeeds.
using Status = Result<std::monostate>;

inline Status Ok() { return Status(std::monostate{}); }

}  // namespace brivox_trel

#endif  // BRIVOX_TREL_CORE_RESULT_H_
