#include "pipeline.h"

#include <algorithm>

#include "letter_readings.h"
#include "stages.h"
#include "working_profile.h"

namespace tarnwick_helper {

namespace {

// The driver is written once and instantiated twice: with this observer the
// step notifications compile away, so plain preparation pays nothing for them.
struct NoObserver {
  void operator()(std::string_view, const std::u16string&) const {}
};

// Runs the steps, handing each result to the observer.
template <typename Observer>
class Steps {
 public:
  explicit Steps(const Observer& observe) : observe_(observe) {}

  std::u16string operator()(std::string_view name, std::u16string text) const {
    observe_(name, text);
    return text;
  }

 private:
  const Observer& observe_;
};

// Single-character mode with a one-unit text: the first entry for that unit
// reads it, alone reading first.
const std::u16string* SingleCharacterReading(const std::u16string& text, const WorkingProfile& w) {
  if (text.size() != 1) return nullptr;
  const auto entry = std::find_if(w.unicode.begin(), w.unicode.end(),
                                  [&](const UnicodeEntry& e) { return e.code == text[0]; });
  if (entry == w.unicode.end()) return nullptr;
  const std::u16string& reading = entry->alone.empty() ? entry->in_word : entry->alone;
  return reading.empty() ? nullptr : &reading;
}

template <typename Observer>
std::u16string RunMainPath(std::u16string t, const WorkingProfile& w, const ReadingMap& letters,
                           const Steps<Observer>& step) {
  t = step("ApplyCharacterReadings", ApplyCharacterReadings(t, w, false));
  if (w.use_dictionary && w.dictionary_first) {
    t = step("ApplyDictionary", ApplyDictionary(std::move(t), w.dictionary));
  }
  t = step("JoinAdpositions", JoinAdpositions(t, w));
  t = step("ReadIsolatedLetters", ReadIsolatedLetters(t, w, letters));
  t = step("SpellConsonantWords", SpellConsonantWords(t, w, letters));
  if (w.use_dictionary && !w.dictionary_first) {
    t = step("ApplyDictionary", ApplyDictionary(std::move(t), w.dictionary));
  }
  t = step("ReadDecimalPoints", ReadDecimalPoints(t, w.decimal_point));
  t = step("ApplyTextSymbolReadings", ApplyTextSymbolReadings(t, w));
  t = step("ReadIsolatedLatinLetters", ReadIsolatedLatinLetters(t, letters));
  return step("TransliterateLatin", TransliterateLatin(t, w.latin));
}

template <typename Observer>
std::u16string RunSingleCharacterPath(std::u16string t, const WorkingProfile& w,
                                      const ReadingMap& letters, const Steps<Observer>& step) {
  if (const std::u16string* reading = SingleCharacterReading(t, w)) {
    return step("SingleCharacterReading", *reading);
  }
  t = step("ApplyCharacterReadings", ApplyCharacterReadings(t, w, true));
  return step("SpellCharacters", SpellCharacters(t, w, letters));
}

template <typename Observer>
std::u16string Prepare(const std::u16string& text, const Profile& profile, bool single_character,
                       const Observer& observe) {
  const Steps<Observer> step(observe);
  const WorkingProfile w(profile);
  const ReadingMap letters = BuildReadingMap(w.single_latin);

  std::u16string t = step("NormalizeNumericSeparators", NormalizeNumericSeparators(text));
  if (t.empty()) return t;
  t = single_character ? RunSingleCharacterPath(std::move(t), w, letters, step)
                       : RunMainPath(std::move(t), w, letters, step);
  t = step("SanitizeInput", SanitizeInput(t, false));
  t = step("ConvertStressMarks", ConvertStressMarks(t));
  return step("SanitizeInput", SanitizeInput(t, false));
}

}  // namespace

std::u16string PrepareBeforeRulex(const std::u16string& text, const Profile& profile,
                                  bool single_character) {
  return Prepare(text, profile, single_character, NoObserver{});
}

std::u16string PrepareWithTrace(const std::u16string& text, const Profile& profile,
                                bool single_character, const StepObserver& observer) {
  return Prepare(text, profile, single_character, observer);
}

}  // namespace tarnwick_helper
