// Fuzzes tarnwick_helper_finish_after_rulex: the whole input is the text
// (lenient UTF-8, or the repeat form of harness.h).
#include <cstddef>
#include <cstdint>
#include <string>

#include "harness.h"
#include "model.h"
#include "tarnwick_helper.h"

namespace {

// Only what KOI8-R carries, and of the controls only the written join mark.
void CheckKoi8rOnly(const std::u16string& text) {
  for (char16_t c : text) {
    FUZZ_CHECK(model::IsKoi8r(c));
    FUZZ_CHECK(c >= 0x20 || c == 0x1F);
  }
}

// A '+' stays only where a vowel follows it inside the same Russian word.
void CheckStressMarks(const std::u16string& text) {
  bool vowel_ahead = false;
  for (std::size_t i = text.size(); i-- > 0;) {
    const char16_t c = text[i];
    if (c == u'+') {
      FUZZ_CHECK(vowel_ahead);
    } else if (model::IsRussianLetter(c)) {
      vowel_ahead = vowel_ahead || model::IsVowel(c);
    } else {
      vowel_ahead = false;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool kTableChecked = [] {
    FUZZ_CHECK(model::Koi8rExtras().size() == 62);
    return true;
  }();
  (void)kTableChecked;

  fuzz::Choices choices(data, size);
  const std::u16string text = fuzz::TextFromBytes(data, size);
  const std::u16string c_text = fuzz::WithNul(text);
  const std::u16string seen = fuzz::CPart(text);

  fuzz::CheckRefused([](char16_t* out, int capacity) {
    return tarnwick_helper_finish_after_rulex(nullptr, out, capacity);
  });

  const std::u16string finished = fuzz::CheckOutputProtocol(
      [&](char16_t* out, int capacity) {
        return tarnwick_helper_finish_after_rulex(c_text.c_str(), out, capacity);
      },
      choices, true, seen.size());

  fuzz::CheckSanitized(finished, 0x1F);
  CheckKoi8rOnly(finished);
  CheckStressMarks(finished);
  FUZZ_CHECK(finished == tarnwick_helper::FinishAfterRulex(seen));

  // The KOI8-R half on its own, which has no C entry point.
  const std::u16string reduced = tarnwick_helper::NormalizeForKoi8r(seen);
  fuzz::CheckSanitized(reduced, 0x1F);
  CheckKoi8rOnly(reduced);

  if (seen.size() <= fuzz::kModelLimit) {
    FUZZ_CHECK(finished == model::FinishAfterRulex(seen));
    FUZZ_CHECK(reduced == model::NormalizeForKoi8r(seen));
  }
  return 0;
}
