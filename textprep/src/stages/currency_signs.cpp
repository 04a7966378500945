// Currency signs. A listed sign before a number ($30, € 5) or after one
// (100 ₽, 5€) is read after the number, in the form the number asks: the
// entry's `one` after a number ending in 1 but not 11, `few` after one
// ending in 2 to 4 but not 12 to 14 and after a fraction (1,5 доллара),
// `many` after the rest. After a number followed by a word of magnitude
// ($5 млн) the sign is read after that word, in the `many` form. A sign
// before the number is written the English way, so commas between groups
// of three digits there group thousands ($1,000,000) and are dropped; after
// the number a comma is a decimal point (1,50 ₽).
//
// Cost: one pass; every number is read once, and a sign costs one look-up.
#include <string>

#include "stages/stages.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

constexpr std::u16string_view kMagnitudes[] = {u"тыс.", u"тыс",  u"млн.",  u"млн",
                                                u"млрд.", u"млрд", u"трлн.", u"трлн"};

std::size_t DigitsEnd(std::u16string_view text, std::size_t i) {
  while (i < text.size() && IsAsciiDigit(text[i])) ++i;
  return i;
}

// A number: its integer part, with groups of three digits after a space (or
// after a comma, when commas group thousands), and a fraction.
struct Amount {
  std::size_t integer_end;
  std::size_t end;
  bool commas;  // commas group its thousands
};

Amount AmountAt(std::u16string_view text, std::size_t begin, bool english) {
  Amount amount{DigitsEnd(text, begin), 0, false};
  while (amount.integer_end < text.size()) {
    const char16_t separator = text[amount.integer_end];
    if (separator != u' ' && !(english && separator == u',')) break;
    const std::size_t group_end = DigitsEnd(text, amount.integer_end + 1);
    if (group_end - amount.integer_end != 4) break;
    amount.commas = amount.commas || separator == u',';
    amount.integer_end = group_end;
  }
  amount.end = amount.integer_end;
  const bool fraction_mark = amount.end + 1 < text.size() &&
                             (text[amount.end] == u'.' || text[amount.end] == u',') &&
                             IsAsciiDigit(text[amount.end + 1]);
  if (fraction_mark) amount.end = DigitsEnd(text, amount.end + 1);
  return amount;
}

const std::u16string& Form(const CurrencyForms& forms, std::u16string_view text,
                           const Amount& amount) {
  if (amount.end != amount.integer_end) return forms.few;
  const char16_t last = text[amount.integer_end - 1];
  const bool teen = amount.integer_end >= 2 && text[amount.integer_end - 2] == u'1';
  if (teen || last == u'0' || last >= u'5') return forms.many;
  return last == u'1' ? forms.one : forms.few;
}

// The end of a word of magnitude after a space at `end`, or `end`.
std::size_t MagnitudeEnd(std::u16string_view text, std::size_t end) {
  if (end >= text.size() || text[end] != u' ') return end;
  for (const std::u16string_view magnitude : kMagnitudes) {
    const std::size_t after = end + 1 + magnitude.size();
    if (text.substr(end + 1, magnitude.size()) == magnitude &&
        (after == text.size() || !IsWordUnit(text[after]))) {
      return after;
    }
  }
  return end;
}

// The entry of a sign at `i`, or null.
const CurrencyForms* SignAt(std::u16string_view text, std::size_t i, const WorkingProfile& w) {
  // No sign is a letter, a digit or a space: most units need no look-up.
  if (i >= text.size() || IsWordUnit(text[i]) || text[i] == u' ') return nullptr;
  const auto found = w.currencies.find(text[i]);
  return found == w.currencies.end() ? nullptr : &found->second;
}

// The position after a space at `i`, or `i`.
std::size_t SkipSpace(std::u16string_view text, std::size_t i) {
  return i < text.size() && text[i] == u' ' ? i + 1 : i;
}

// Writes the number of `amount` at `begin`, its magnitude up to
// `magnitude_end`, and the form `forms` asks for.
void WriteAmount(std::u16string_view text, std::size_t begin, const Amount& amount,
                 std::size_t magnitude_end, const CurrencyForms& forms, std::u16string& out) {
  for (std::size_t i = begin; i < amount.end; ++i) {
    if (!(amount.commas && i < amount.integer_end && text[i] == u',')) out.push_back(text[i]);
  }
  out.append(text.substr(amount.end, magnitude_end - amount.end));
  out.push_back(u' ');
  out.append(magnitude_end != amount.end ? forms.many : Form(forms, text, amount));
}

}  // namespace

template <typename Edits>
std::u16string ReadCurrencySigns(std::u16string_view text, const WorkingProfile& w,
                                 std::u16string out, Edits edits) {
  out.clear();
  out.reserve(text.size() + text.size() / 2);
  std::size_t i = 0;
  while (i < text.size()) {
    const CurrencyForms* before = SignAt(text, i, w);
    const std::size_t digit = before ? SkipSpace(text, i + 1) : i;
    const bool number_starts = digit < text.size() && IsAsciiDigit(text[digit]) &&
                               (digit == 0 || !IsAsciiDigit(text[digit - 1]));
    if (!number_starts) {
      out.push_back(text[i++]);
      continue;
    }
    const Amount amount = AmountAt(text, digit, before != nullptr);
    const std::size_t magnitude_end = MagnitudeEnd(text, amount.end);
    const std::size_t sign_at = SkipSpace(text, magnitude_end);
    const CurrencyForms* forms = before ? before : SignAt(text, sign_at, w);
    if (forms == nullptr) {  // a number without a sign
      out.append(text.substr(i, amount.end - i));
      i = amount.end;
      continue;
    }
    const std::size_t end = before ? magnitude_end : sign_at + 1;
    const std::size_t written = out.size();
    WriteAmount(text, digit, amount, magnitude_end, *forms, out);
    edits.Replace(i, end, written, out.size(),
                  Cause::Entry(CauseList::kCurrencies, forms->index, before ? text[i] : text[sign_at]));
    i = end;
  }
  return out;
}

template std::u16string ReadCurrencySigns(std::u16string_view, const WorkingProfile&,
                                          std::u16string, NoEdits);
template std::u16string ReadCurrencySigns(std::u16string_view, const WorkingProfile&,
                                          std::u16string, EditRecorder);

}  // namespace tarnwick_helper
