#include <optional>

#include "numeric_separators.h"
#include "stages.h"
#include "text_primitives.h"

namespace tarnwick_helper {

namespace {

// Sets a reading off by one space on each side, without doubling a space the
// result already ends in.
void AppendSpaced(std::u16string& result, std::u16string_view reading) {
  if (!result.empty() && !IsSpace(result.back())) result.push_back(u' ');
  result.append(reading);
  result.push_back(u' ');
}

bool HasNeighbours(std::u16string_view text, std::size_t i) { return i > 0 && i + 1 < text.size(); }

// Whether text[i] keeps its form: it belongs to a web address, a number
// notation, a stress-marked Russian word or a hyphenated word.
bool KeepsForm(std::u16string_view text, std::size_t i, const NotationScan& scan) {
  const char16_t c = text[i];
  if (scan.IsUrlPunctuation(i)) return true;
  if (c == u'.' || c == u',') {
    // A decimal mark is never asked about separator spans.
    return BetweenDigits(text, i);
  }
  if (scan.InSeparatorSpan(i)) return true;
  if (c == u'+') {
    return HasNeighbours(text, i) && IsCyrillicLetter(text[i - 1]) && IsCyrillicLetter(text[i + 1]);
  }
  if (c == u'-') {
    return HasNeighbours(text, i) && IsLetter(text[i - 1]) && IsLetter(text[i + 1]);
  }
  return false;
}

}  // namespace

std::u16string ApplyTextSymbolReadings(std::u16string_view text, const WorkingProfile& w) {
  const Profile& profile = w.profile;
  if (!profile.read_text_symbols || profile.text_symbols.empty()) {
    return std::u16string(text);
  }
  const ReadingMap symbols = BuildReadingMap(profile.text_symbols);
  // Every rule but the reading itself keeps the character, so the notation
  // scan is only needed once some character has a reading.
  std::optional<NotationScan> scan;

  std::u16string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const auto reading = FindCharReading(symbols, c);
    if (!reading) {
      result.push_back(c);
      continue;
    }
    if (!scan) scan.emplace(text);
    if (KeepsForm(text, i, *scan)) {
      result.push_back(c);
    } else {
      AppendSpaced(result, *reading);
    }
  }
  return result;
}

}  // namespace tarnwick_helper
