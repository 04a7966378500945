#include <optional>

#include "profile/letter_readings.h"
#include "stages/stages.h"
#include "text/notation.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

inline bool HasNeighbours(std::u16string_view text, std::size_t i) {
  return i > 0 && i + 1 < text.size();
}

// Whether text[i] keeps its form: it belongs to a web address, a number
// notation, a stress-marked Russian word or a hyphenated word.
inline bool KeepsForm(std::u16string_view text, std::size_t i, const NotationScan& scan) {
  if (scan.KeepsNotation(i)) return true;
  const char16_t c = text[i];
  if (c == kStressMark) {
    return HasNeighbours(text, i) && IsCyrillicLetter(text[i - 1]) && IsCyrillicLetter(text[i + 1]);
  }
  if (c == u'-') {
    return HasNeighbours(text, i) && IsLetter(text[i - 1]) && IsLetter(text[i + 1]);
  }
  return false;
}

}  // namespace

template <typename Edits>
std::u16string ApplyTextSymbolReadings(std::u16string_view text, const WorkingProfile& w,
                                       std::u16string out, Edits edits) {
  out.clear();
  if (!w.read_text_symbols || w.symbols.empty()) {
    out.assign(text);
    return out;
  }
  // Every rule but the reading itself keeps the character, so the notation
  // scan is only needed once some character has a reading.
  std::optional<NotationScan> scan;

  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const auto reading = FindCharReading(w.symbols, c);
    if (!reading) {
      out.push_back(c);
      continue;
    }
    if (!scan) scan.emplace(text);
    if (KeepsForm(text, i, *scan)) {
      out.push_back(c);
    } else {
      const std::size_t written = out.size();
      AppendSpaced(out, *reading);
      if constexpr (Edits::kRecords) {
        edits.Replace(i, i + 1, written, out.size(), edits.Symbol(c));
      }
    }
  }
  return out;
}

template std::u16string ApplyTextSymbolReadings(std::u16string_view, const WorkingProfile&,
                                                std::u16string, NoEdits);
template std::u16string ApplyTextSymbolReadings(std::u16string_view, const WorkingProfile&,
                                                std::u16string, EditRecorder);

}  // namespace tarnwick_helper
