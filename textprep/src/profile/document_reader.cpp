/*
 * Gives the member readers their shared means of adding messages, in the order they are raised,
 * and of turning a JSON string into UTF-16, where an empty result means the error is already
 * recorded.
 */
#include "profile/document_reader.h"

#include <utility>

#include "profile/document_text.h"

namespace tarnwick_helper {

void DocumentReader::Error(std::string where, std::string what) {
  messages.push_back(ProfileMessage{Severity::kError, std::move(where), std::move(what)});
}

void DocumentReader::Warn(std::string where, std::string what) {
  messages.push_back(ProfileMessage{Severity::kWarning, std::move(where), std::move(what)});
}

std::optional<std::u16string> DocumentReader::Text(const Json& value, const std::string& where) {
  if (!value.is_string()) {
    Error(where, "expected a string");
    return std::nullopt;
  }
  const std::string& bytes = value.get_ref<const std::string&>();
  // JSON can spell this character as an escape, so the decoded bytes are searched.
  if (bytes.find('\0') != std::string::npos) {
    Error(where, "contains U+0000");
    return std::nullopt;
  }
  return Utf16Of(bytes);
}

}  // namespace tarnwick_helper
