#include "spoken_text.h"

#include <windows.h>

#include <algorithm>

#include "wide_text.h"

namespace speaking_engine {

namespace {

constexpr UINT kKoi8rCodePage = 20866;

std::wstring Decode(std::string_view koi8r) {
  if (koi8r.empty()) return {};
  const int size = static_cast<int>(koi8r.size());
  std::wstring text(koi8r.size(), L'\0');  // KOI8-R: one unit for each byte
  const int length = MultiByteToWideChar(kKoi8rCodePage, 0, koi8r.data(), size, text.data(), size);
  text.resize(static_cast<std::size_t>(std::max(length, 0)));
  return text;
}

bool IsRussianLetter(wchar_t unit) {
  return (unit >= L'\u0410' && unit <= L'\u044F') || unit == L'\u0401' || unit == L'\u0451';
}

}  // namespace

std::string SpokenText(std::string_view koi8r) {
  const std::wstring decoded = Decode(koi8r);
  // From the end, so that each '+' knows what the first unit after its run
  // of marks is.
  std::wstring text;
  text.reserve(decoded.size());
  bool letter_follows = false;
  for (auto unit = decoded.rbegin(); unit != decoded.rend(); ++unit) {
    if (*unit == L'+' && letter_follows) continue;
    text += *unit;
    letter_follows = IsRussianLetter(*unit);
  }
  std::reverse(text.begin(), text.end());
  return Narrow(text);
}

}  // namespace speaking_engine
