// Commands as they arrive on the input pipe.
#ifndef BRIVOX_TREL_CORE_MESSAGE_H_
#define BRIVOX_TREL_CORE_MESSAGE_H_

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "result.h"

namespace brivox_trel {

// A decoded command: a JSON object (a repeated key keeps its last value), or
// null for the empty message.
using Message = nlohmann::json;

// The message, or the text of why the bytes are not one JSON object (or
// null) surrounded by optional whitespace.
Result<Message> DecodeMessage(std::string_view bytes);

// True when the message's "proc" is the string "cancel".
bool IsCancel(const Message& message);

// A JSON number as the engine takes it: truncated toward zero; anything
// outside the signed 32-bit range (infinities and NaN included) gives
// -2147483648.
std::int32_t ToInt32(double value);

}  // namespace brivox_trel

#endif  // BRIVOX_TREL_CORE_MESSAGE_H_
