// Fuzzes tarnwick_helper_normalize_numeric and both forms of
// tarnwick_helper_is_core_numeric_separator: the whole input is the text
// (lenient UTF-8, or the repeat form of harness.h).
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

#include "harness.h"
#include "model.h"
#include "tarnwick_helper.h"

namespace {

// Every position of a text up to this length is asked through the C forms;
// each such call copies the whole text, so a longer text gets a sample.
constexpr std::size_t kEveryPositionLimit = 256;
constexpr int kSampledPositions = 16;
constexpr int kSampledPositionsLong = 4;

// The answers of the namespace forms at one position, checked against the
// model where the text is short enough for it.
struct Answers {
  int plain;
  int with;
};

Answers NamespaceAnswers(const std::u16string& seen, long long position, bool use_model) {
  if (position < 0) return {0, 0};
  const std::uint64_t p = static_cast<std::uint64_t>(position);
  const bool plain = tarnwick_helper::IsCoreNumericSeparator(seen, p);
  const bool without = tarnwick_helper::IsCoreNumericSeparator(seen, p, false);
  const bool with = tarnwick_helper::IsCoreNumericSeparator(seen, p, true);
  FUZZ_CHECK(without == plain);
  if (p >= seen.size()) FUZZ_CHECK(!plain && !with);
  // Accepting decimal marks only ever adds a ',' or '.' between two digits.
  if (with != plain) {
    FUZZ_CHECK(!plain && (seen[p] == u',' || seen[p] == u'.') && model::BetweenDigits(seen, p));
  }
  if (use_model) {
    FUZZ_CHECK(plain == model::IsCoreNumericSeparator(seen, p));
    FUZZ_CHECK(with == model::IsCoreNumericSeparator(seen, p, true));
  }
  return {plain ? 1 : 0, with ? 1 : 0};
}

// The C forms at one position give the namespace answers (0 outside the text
// or for a negative position), for every non-zero flag alike.
void CheckCForms(const std::u16string& c_text, const Answers& expected, long long position,
                 int other_flag) {
  const int pos = static_cast<int>(position);
  FUZZ_CHECK(tarnwick_helper_is_core_numeric_separator(c_text.c_str(), pos) == expected.plain);
  FUZZ_CHECK(tarnwick_helper_is_core_numeric_separator_ex(c_text.c_str(), pos, 0) ==
             expected.plain);
  FUZZ_CHECK(tarnwick_helper_is_core_numeric_separator_ex(c_text.c_str(), pos, 1) == expected.with);
  FUZZ_CHECK(tarnwick_helper_is_core_numeric_separator_ex(c_text.c_str(), pos, other_flag) ==
             expected.with);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Choices choices(data, size);
  const std::u16string text = fuzz::TextFromBytes(data, size);
  const std::u16string c_text = fuzz::WithNul(text);
  const std::u16string seen = fuzz::CPart(text);

  // Null texts.
  fuzz::CheckRefused([](char16_t* out, int capacity) {
    return tarnwick_helper_normalize_numeric(nullptr, out, capacity);
  });
  FUZZ_CHECK(tarnwick_helper_is_core_numeric_separator(nullptr, 0) == 0);
  FUZZ_CHECK(tarnwick_helper_is_core_numeric_separator_ex(nullptr, 0, 1) == 0);

  // Normalising.
  const std::u16string normalized = fuzz::CheckOutputProtocol(
      [&](char16_t* out, int capacity) {
        return tarnwick_helper_normalize_numeric(c_text.c_str(), out, capacity);
      },
      choices, true, seen.size());
  fuzz::CheckSanitized(normalized, 0);
  FUZZ_CHECK(normalized == tarnwick_helper::NormalizeNumericSeparators(seen));
  // A normalised text has nothing left to normalise.
  FUZZ_CHECK(tarnwick_helper::NormalizeNumericSeparators(normalized) == normalized);
  if (seen.size() <= fuzz::kModelLimit) {
    FUZZ_CHECK(normalized == model::NormalizeNumericSeparators(seen));
  }

  // The position test, on the raw text and on the normalised one.
  const int other_flags[] = {2, -1, INT_MIN, INT_MAX, 0x100};
  const int other_flag = other_flags[choices.Next() % 5];
  for (const std::u16string* subject : {&seen, &normalized}) {
    const std::u16string subject_c = fuzz::WithNul(*subject);
    const long long n = static_cast<long long>(subject->size());
    const bool use_model = subject->size() <= fuzz::kModelLimit;
    auto check = [&](long long pos) {
      CheckCForms(subject_c, NamespaceAnswers(*subject, pos, use_model), pos, other_flag);
    };
    if (subject->size() <= kEveryPositionLimit) {
      for (long long pos = 0; pos < n; ++pos) check(pos);
    } else {
      if (use_model) {
        for (long long pos = 0; pos < n; ++pos) NamespaceAnswers(*subject, pos, true);
      }
      const int samples =
          subject->size() <= fuzz::kLongText ? kSampledPositions : kSampledPositionsLong;
      for (int k = 0; k < samples; ++k) check(choices.Between(0, n - 1));
      check(0);
      check(n - 1);
    }
    for (long long pos :
         {-1LL, static_cast<long long>(INT_MIN), n, n + 1, static_cast<long long>(INT_MAX)}) {
      if (pos <= INT_MAX) check(pos);
    }
    FUZZ_CHECK(!tarnwick_helper::IsCoreNumericSeparator(*subject, std::uint64_t{1} << 40));
    FUZZ_CHECK(!tarnwick_helper::IsCoreNumericSeparator(*subject, UINT64_MAX, true));
  }
  // Past the first NUL of the raw text the C forms see nothing.
  if (seen.size() < text.size() && text.size() <= INT_MAX) {
    for (long long pos :
         {static_cast<long long>(seen.size()), static_cast<long long>(text.size()) - 1}) {
      CheckCForms(c_text, {0, 0}, pos, other_flag);
    }
  }
  return 0;
}
