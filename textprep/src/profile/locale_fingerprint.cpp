/*
 * Records how the current locale folds and classifies the characters of a profile's texts, and
 * later tells whether it still does so. Add collects units, Seal turns them into answers, and
 * Holds asks AnswerFor again and compares.
 */
#include "profile/locale_fingerprint.h"

#include <algorithm>

#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

// Leaving surrogates out keeps the check of a profile with emoji keys as
// cheap as one without.
bool DependsOnLocale(char16_t unit) {
  return unit >= 0x80 && !IsCyrillicLetter(unit) && !IsSurrogate(unit);
}

}  // namespace

void LocaleFingerprint::Add(std::u16string_view text) {
  for (const char16_t unit : text) {
    if (DependsOnLocale(unit)) units_.push_back(unit);
  }
}

void LocaleFingerprint::Seal() {
  std::sort(units_.begin(), units_.end());
  // unique drops only adjacent repeats, hence the sort before it.
  units_.erase(std::unique(units_.begin(), units_.end()), units_.end());
  answers_.clear();
  answers_.reserve(units_.size());
  for (const char16_t unit : units_) answers_.push_back(AnswerFor(unit));
  // The units are gone after this, so a second Seal would leave no answers and Holds would then be
  // true in any locale.
  units_.clear();
  units_.shrink_to_fit();
}

bool LocaleFingerprint::Holds() const {
  return std::all_of(answers_.begin(), answers_.end(), [](const Answer& a) {
    const Answer now = AnswerFor(a.unit);
    return now.folded == a.folded && now.space == a.space;
  });
}

LocaleFingerprint::Answer LocaleFingerprint::AnswerFor(char16_t unit) {
  return Answer{unit, LowerChar(unit), IsSpace(unit)};
}

}  // namespace tarnwick_helper
