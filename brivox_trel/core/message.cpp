#include "message.h"

#include <limits>

namespace brivox_trel {

Result<Message> DecodeMessage(std::string_view bytes) {
  try {
    // The parser works with an explicit stack and the value is destroyed
    // iteratively, so deeply nested input cannot exhaust a thread's stack.
    Message value = Message::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/true,
                                   /*ignore_comments=*/false);
    // The parser takes a NUL byte for the end of its input. One inside a
    // value fails on its own; one after a complete value must fail too.
    if (bytes.find('\0') != std::string_view::npos) {
      return Error{"message has a NUL byte after its JSON value"};
    }
    if (!value.is_object() && !value.is_null()) {
      return Error{"message is not a JSON object"};
    }
    return Result<Message>(std::move(value));
  } catch (const nlohmann::json::exception& error) {
    return Error{error.what()};
  }
}

bool IsCancel(const Message& message) {
  if (!message.is_object()) return false;
  const auto proc = message.find("proc");
  return proc != message.end() && proc->is_string() &&
         proc->get_ref<const std::string&>() == "cancel";
}

std::int32_t ToInt32(double value) {
  constexpr double kBelowMin = -2147483649.0;
  constexpr double kAboveMax = 2147483648.0;
  // Written so that NaN fails the test too.
  if (!(value > kBelowMin && value < kAboveMax)) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);  // truncates toward zero
}

}  // namespace brivox_trel
