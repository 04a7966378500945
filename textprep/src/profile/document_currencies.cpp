// The currency list, layered over the base's by sign.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "profile/document_reader.h"
#include "profile/document_text.h"
#include "profile/whole_words.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

// Warns about a sign the library would ignore; false when the add
// function refuses it, so that it is not stored.
bool SignKept(DocumentReader& reader, const std::u16string& sign, const Json& json_sign,
              const std::string& where) {
  if (IsCurrencySign(sign)) return true;
  if (sign.empty()) {
    reader.Warn(where, "empty key");
  } else if (sign.size() != 1) {
    reader.Warn(where, json_sign.dump() + " is not one character");
  } else if (IsLetter(sign[0]) || IsAsciiDigit(sign[0])) {
    reader.Warn(where,
                json_sign.dump() + " is a letter or a digit, not a sign, so it never matches");
  } else {
    reader.Warn(where, "blank key");
  }
  return false;
}

// The forms of a currency's name after its sign, each a non-empty string;
// nothing when one is not, with its message.
std::optional<CurrencyEntry> CurrencyForms(DocumentReader& reader, const Json& entry,
                                           const std::string& where) {
  static constexpr std::u16string CurrencyEntry::*kForms[] = {
      &CurrencyEntry::one, &CurrencyEntry::few, &CurrencyEntry::many};
  CurrencyEntry currency;
  bool kept = true;
  for (std::size_t k = 1; k <= 3; ++k) {
    std::optional<std::u16string> form = reader.Text(entry[k], Indexed(where, k));
    if (form && form->empty()) reader.Warn(Indexed(where, k), "empty form");
    if (!form || form->empty()) {
      kept = false;
    } else {
      currency.*kForms[k - 1] = std::move(*form);
    }
  }
  if (!kept) return std::nullopt;
  return currency;
}

}  // namespace

// [sign, one, few, many], and [sign, null] to remove the sign's entry; the
// sign is matched as it is, so repeats are too.
void ReadCurrencies(DocumentReader& reader, const Json& list) {
  if (!list.is_array()) {
    return reader.Error("currencies", "expected an array of [sign, one, few, many] entries");
  }
  ListReading<CurrencyEntry> reading = reader.ReadingOf(kCurrencyList);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = Indexed("currencies", i);
    const Json& entry = list[i];
    const bool remove = entry.is_array() && entry.size() == 2 && entry[1].is_null();
    if (!entry.is_array() || (entry.size() != 4 && !remove)) {
      reader.Error(where, "expected [sign, one, few, many]");
      continue;
    }
    std::optional<std::u16string> sign = reader.Text(entry[0], Indexed(where, 0));
    const bool sign_kept = sign && SignKept(reader, *sign, entry[0], Indexed(where, 0));
    std::optional<CurrencyEntry> currency;
    if (!remove) currency = CurrencyForms(reader, entry, where);
    if (!sign_kept || (!remove && !currency)) continue;
    if (currency) currency->sign = *sign;
    LayerEntry layered{where, Indexed(where, 0), entry[0].dump(), std::move(*sign), remove, false};
    reading.Add(std::move(layered), std::move(currency));
  }
  reading.Finish(reader.profile, reader.origins);
}

}  // namespace tarnwick_helper
