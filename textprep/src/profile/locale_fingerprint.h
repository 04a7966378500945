// What compiling a profile took from the process's locale. Latin, Russian and
// ASCII units fold and classify by fixed rules; every other unit's fold and
// whitespace class come from the C library, in whatever locale the process
// has at the moment. A compiled profile stays valid while the current locale
// gives the same answers for the units of its texts.
#ifndef TARNWICK_HELPER_PROFILE_LOCALE_FINGERPRINT_H_
#define TARNWICK_HELPER_PROFILE_LOCALE_FINGERPRINT_H_

#include <string_view>
#include <vector>

namespace tarnwick_helper {

class LocaleFingerprint {
 public:
  // Notes the units of a text that was folded or trimmed.
  void Add(std::u16string_view text);

  // Records the current answers for every unit noted; call once, after the
  // last Add.
  void Seal();

  // Whether the current locale still gives the recorded answers. Its cost
  // grows with the number of distinct such units, not with the profile.
  bool Holds() const;

 private:
  struct Answer {
    char16_t unit;
    char16_t folded;
    bool space;
  };
  static Answer AnswerFor(char16_t unit);

  std::vector<char16_t> units_;
  std::vector<Answer> answers_;
};

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_PROFILE_LOCALE_FINGERPRINT_H_
