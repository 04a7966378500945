#include "spoken_text.h"

#include <windows.h>

#include <algorithm>

#include "wide_text.h"

namespace speaking_engine {

namespace {

constexpr UINT kKoi8rCodePage = 20866;
constexpr std::u16string_view kRussianVowels = u"аеёиоуыэюяАЕЁИОУЫЭЮЯ";

std::wstring Decode(std::string_view koi8r) {
  if (koi8r.empty()) return {};
  const int size = static_cast<int>(koi8r.size());
  std::wstring text(koi8r.size(), L'\0');  // KOI8-R: one unit for each byte
  const int length = MultiByteToWideChar(kKoi8rCodePage, 0, koi8r.data(), size, text.data(), size);
  text.resize(static_cast<std::size_t>(std::max(length, 0)));
  return text;
}

bool IsRussianVowel(wchar_t unit) {
  return kRussianVowels.find(static_cast<char16_t>(unit)) != std::u16string_view::npos;
}

}  // namespace

std::string SpokenText(std::string_view koi8r) {
  const std::wstring decoded = Decode(koi8r);
  std::wstring text;
  text.reserve(decoded.size());
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    const bool stress_mark =
        decoded[i] == L'+' && i + 1 < decoded.size() && IsRussianVowel(decoded[i + 1]);
    if (!stress_mark) text += decoded[i];
  }
  return Narrow(text);
}

}  // namespace speaking_engine
