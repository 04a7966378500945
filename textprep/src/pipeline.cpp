#include "pipeline.h"

#include <utility>

#include "sanitize.h"
#include "stages.h"
#include "working_profile.h"

namespace tarnwick_helper {

namespace {

// The driver is written once and instantiated twice: with this observer the
// step notifications compile away, so plain preparation pays nothing for them.
struct NoObserver {
  void operator()(std::string_view, const std::u16string&) const {}
};

// The text between steps, and the buffer the previous text leaves behind.
// Each step reads Text() and writes into Spare(); the old text then becomes
// the spare, so a long text costs the same two buffers through every step.
template <typename Observer>
class Steps {
 public:
  Steps(const Observer& observe, std::u16string text, std::u16string spare)
      : observe_(observe), text_(std::move(text)), spare_(std::move(spare)) {}

  const std::u16string& Text() const { return text_; }
  std::u16string Spare() { return std::move(spare_); }

  // Takes the text a step produced and shows it to the observer.
  void operator()(std::string_view name, std::u16string next) {
    spare_ = std::move(text_);
    text_ = std::move(next);
    observe_(name, text_);
  }

  std::u16string Result() { return std::move(text_); }

 private:
  const Observer& observe_;
  std::u16string text_;
  std::u16string spare_;
};

// Single-character mode with a one-unit text: the first entry for that unit
// reads it, alone reading first.
const std::u16string* SingleCharacterReading(std::u16string_view text, const WorkingProfile& w) {
  if (text.size() != 1) return nullptr;
  const auto found = w.characters.find(text[0]);
  if (found == w.characters.end()) return nullptr;
  const UnicodeEntry& entry = found->second;
  const std::u16string& reading = entry.alone.empty() ? entry.in_word : entry.alone;
  return reading.empty() ? nullptr : &reading;
}

template <typename Observer>
void RunMainPath(const WorkingProfile& w, Steps<Observer>& step) {
  step("ApplyCharacterReadings", ApplyCharacterReadings(step.Text(), w, false, step.Spare()));
  if (w.use_dictionary && w.dictionary_first) {
    step("ApplyDictionary", ApplyDictionary(step.Text(), w.dictionary, step.Spare()));
  }
  // Known words go before every Latin step, so none of them is read letter
  // by letter or transliterated; the new steps run only when the profile asks.
  if (!w.words.empty()) {
    step("ApplyWordReadings", ApplyWordReadings(step.Text(), w, step.Spare()));
  }
  step("JoinAdpositions", JoinAdpositions(step.Text(), w, step.Spare()));
  step("ReadIsolatedLetters", ReadIsolatedLetters(step.Text(), w, w.letters, step.Spare()));
  // After joining, so that a spelled vowel such as "о" is never taken for a
  // preposition; before consonant words, so that an acronym is spelled once,
  // its names apart.
  if (w.spell_acronyms || !w.acronyms.empty()) {
    step("SpellAcronyms", SpellAcronyms(step.Text(), w, step.Spare()));
  }
  step("SpellConsonantWords", SpellConsonantWords(step.Text(), w, w.letters, step.Spare()));
  if (w.use_dictionary && !w.dictionary_first) {
    step("ApplyDictionary", ApplyDictionary(step.Text(), w.dictionary, step.Spare()));
  }
  step("ReadDecimalPoints", ReadDecimalPoints(step.Text(), w.decimal_point, step.Spare()));
  step("ApplyTextSymbolReadings", ApplyTextSymbolReadings(step.Text(), w, step.Spare()));
  step("ReadIsolatedLatinLetters", ReadIsolatedLatinLetters(step.Text(), w.letters, step.Spare()));
  step("TransliterateLatin", TransliterateLatin(step.Text(), w.latin, step.Spare()));
}

template <typename Observer>
void RunSingleCharacterPath(const WorkingProfile& w, Steps<Observer>& step) {
  if (const std::u16string* reading = SingleCharacterReading(step.Text(), w)) {
    std::u16string text = step.Spare();
    text.assign(*reading);
    step("SingleCharacterReading", std::move(text));
    return;
  }
  step("ApplyCharacterReadings", ApplyCharacterReadings(step.Text(), w, true, step.Spare()));
  step("SpellCharacters", SpellCharacters(step.Text(), w, w.letters, step.Spare()));
}

template <typename Observer>
std::u16string Prepare(std::u16string_view text, const WorkingProfile& w, bool single_character,
                       const Observer& observe) {
  std::u16string sanitized = Sanitize(text, false);
  std::u16string normalized = NormalizeSanitizedSeparators(sanitized);
  Steps<Observer> step(observe, std::move(normalized), std::move(sanitized));
  observe("NormalizeNumericSeparators", step.Text());
  if (step.Text().empty()) return step.Result();

  if (single_character) {
    RunSingleCharacterPath(w, step);
  } else {
    RunMainPath(w, step);
  }
  step("SanitizeInput", Sanitize(step.Text(), false, step.Spare()));
  step("ConvertStressMarks", ConvertStressMarks(step.Text(), step.Spare()));
  step("SanitizeInput", Sanitize(step.Text(), false, step.Spare()));
  return step.Result();
}

}  // namespace

std::u16string PrepareBeforeRulex(const std::u16string& text, const Profile& profile,
                                  bool single_character) {
  return Prepare(text, WorkingProfile(profile), single_character, NoObserver{});
}

std::u16string PrepareCompiled(std::u16string_view text, const WorkingProfile& profile,
                               bool single_character) {
  return Prepare(text, profile, single_character, NoObserver{});
}

std::u16string PrepareWithTrace(std::u16string_view text, const WorkingProfile& profile,
                                bool single_character, const StepObserver& observer) {
  return Prepare(text, profile, single_character, observer);
}

}  // namespace tarnwick_helper
