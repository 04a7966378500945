// UTF-8 to and from the system's UTF-16 text.
#ifndef TESTS_SPEAKING_ENGINE_WIDE_TEXT_H_
#define TESTS_SPEAKING_ENGINE_WIDE_TEXT_H_

#include <string>

namespace speaking_engine {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& text);

}  // namespace speaking_engine

#endif  // TESTS_SPEAKING_ENGINE_WIDE_TEXT_H_
