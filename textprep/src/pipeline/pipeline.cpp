#include "pipeline/pipeline.h"

#include <utility>

#include "explanation/explanation.h"
#include "profile/working_profile.h"
#include "stages/sanitize.h"
#include "stages/stages.h"

namespace tarnwick_helper {

namespace {

// The driver is written once and instantiated for each observer. An
// observer gives each stage its edit recorder (Edits), hears each step's
// input and output (Edited) and the text at each point a trace shows
// (Shown). With this one every notification and every edit report compiles
// away, so plain preparation pays nothing for them.
struct NoObserver {
  NoEdits Edits() const { return {}; }
  void Edited(std::string_view /*step*/, std::u16string_view /*input*/,
              const std::u16string& /*output*/) const {}
  void Shown(std::string_view /*step*/, const std::u16string& /*text*/) const {}
};

// Shows each step's text to a trace.
struct TraceObserver {
  NoEdits Edits() const { return {}; }
  void Edited(std::string_view /*step*/, std::u16string_view /*input*/,
              const std::u16string& /*output*/) const {}
  void Shown(std::string_view step, const std::u16string& text) const { observer(step, text); }
  const StepObserver& observer;
};

// Records each step's changes, with their causes, into an explanation.
struct ExplainObserver {
  EditRecorder Edits() const {
    log->Clear();
    return EditRecorder(*log, &profile.entries);
  }
  void Edited(std::string_view step, std::u16string_view input,
              const std::u16string& output) const {
    explanation->AddStep(step, input, output, *log);
  }
  void Shown(std::string_view /*step*/, const std::u16string& /*text*/) const {}
  const WorkingProfile& profile;
  StepEdits* log;
  ExplanationBuilder* explanation;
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
  auto Edits() const { return observe_.Edits(); }

  // Takes the text a step produced and shows it, with the step's input,
  // to the observer.
  void operator()(std::string_view name, std::u16string next) {
    spare_ = std::move(text_);
    text_ = std::move(next);
    observe_.Edited(name, spare_, text_);
    observe_.Shown(name, text_);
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

// Readings of notations that other steps would take apart: a currency
// sign before its number (before the character readings, which read a sign
// in place), "г." after a preposition, the names of an address and the dot
// of a file name (before the dictionary, whose entries read "г." and take
// an address apart).
template <typename Observer>
void RunNotationSteps(const WorkingProfile& w, Steps<Observer>& step) {
  if (!w.currencies.empty()) {
    step("ReadCurrencySigns", ReadCurrencySigns(step.Text(), w, step.Spare(), step.Edits()));
  }
  step("ApplyCharacterReadings",
       ApplyCharacterReadings(step.Text(), w, false, step.Spare(), step.Edits()));
  if (!w.year_prepositions.empty()) {
    step("ReadYearPrepositions", ReadYearPrepositions(step.Text(), w, step.Spare(), step.Edits()));
  }
  if (w.read_english) {
    step("TransliterateAddressWords",
         TransliterateAddressWords(step.Text(), w, step.Spare(), step.Edits()));
  }
  if (!w.file_extensions.empty()) {
    step("ReadFileExtensions", ReadFileExtensions(step.Text(), w, step.Spare(), step.Edits()));
  }
}

template <typename Observer>
void RunMainPath(const WorkingProfile& w, Steps<Observer>& step) {
  RunNotationSteps(w, step);
  if (w.use_dictionary && w.dictionary_first) {
    step("ApplyDictionary", ApplyDictionary(step.Text(), w.dictionary, step.Spare(), step.Edits()));
  }
  // Before the readings of Latin words, so that a reading such as "из" (is)
  // is never taken for a preposition.
  step("JoinAdpositions", JoinAdpositions(step.Text(), w, step.Spare(), step.Edits()));
  // Before the word list, so that it reads each part of a name in code.
  if (w.split_code_names) {
    step("SplitCodeNames", SplitCodeNames(step.Text(), w, step.Spare(), step.Edits()));
  }
  // Known words go before every Latin step, so none of them is read letter
  // by letter or transliterated; the new steps run only when the profile asks.
  if (!w.words.empty()) {
    step("ApplyWordReadings", ApplyWordReadings(step.Text(), w, step.Spare(), step.Edits()));
  }
  step("ReadIsolatedLetters",
       ReadIsolatedLetters(step.Text(), w, w.letters, step.Spare(), step.Edits()));
  // After joining, so that a spelled vowel such as "о" is never taken for a
  // preposition; before consonant words, so that an acronym is spelled once,
  // its names apart.
  if (w.spell_acronyms || !w.acronyms.empty()) {
    step("SpellAcronyms", SpellAcronyms(step.Text(), w, step.Spare(), step.Edits()));
  }
  step("SpellConsonantWords",
       SpellConsonantWords(step.Text(), w, w.letters, step.Spare(), step.Edits()));
  if (w.use_dictionary && !w.dictionary_first) {
    step("ApplyDictionary", ApplyDictionary(step.Text(), w.dictionary, step.Spare(), step.Edits()));
  }
  // After the dictionary, whose entries read dates.
  if (w.read_dotted_numbers) {
    step("ReadDottedNumbers", ReadDottedNumbers(step.Text(), step.Spare(), step.Edits()));
  }
  step("ReadDecimalPoints",
       ReadDecimalPoints(step.Text(), w.decimal_point, step.Spare(), step.Edits()));
  step("ApplyTextSymbolReadings",
       ApplyTextSymbolReadings(step.Text(), w, step.Spare(), step.Edits()));
  // After every step that decides about a Latin word (the word list, the
  // acronyms, the dictionary), and after the text symbols, which would read
  // the "+" of a stress mark at a word's start.
  if (w.read_english) {
    step("ReadEnglishWords", ReadEnglishWords(step.Text(), step.Spare(), step.Edits()));
  }
  step("ReadIsolatedLatinLetters",
       ReadIsolatedLatinLetters(step.Text(), w.letters, step.Spare(), step.Edits()));
  step("TransliterateLatin", TransliterateLatin(step.Text(), w.latin, step.Spare(), step.Edits()));
}

template <typename Observer>
void RunSingleCharacterPath(const WorkingProfile& w, Steps<Observer>& step) {
  if (const std::u16string* reading = SingleCharacterReading(step.Text(), w)) {
    const auto edits = step.Edits();
    edits.Replace(0, 1, 0, reading->size(), edits.Character(step.Text()[0]));
    std::u16string text = step.Spare();
    text.assign(*reading);
    step("SingleCharacterReading", std::move(text));
    return;
  }
  step("ApplyCharacterReadings",
       ApplyCharacterReadings(step.Text(), w, true, step.Spare(), step.Edits()));
  step("SpellCharacters", SpellCharacters(step.Text(), w, w.letters, step.Spare(), step.Edits()));
}

template <typename Observer>
std::u16string Prepare(std::u16string_view text, const WorkingProfile& w, bool single_character,
                       const Observer& observe) {
  std::u16string sanitized = Sanitize(text, false, {}, observe.Edits());
  observe.Edited("SanitizeInput", text, sanitized);
  std::u16string normalized = NormalizeSanitizedSeparators(sanitized, {}, observe.Edits());
  observe.Edited("NormalizeNumericSeparators", sanitized, normalized);
  Steps<Observer> step(observe, std::move(normalized), std::move(sanitized));
  observe.Shown("NormalizeNumericSeparators", step.Text());
  if (step.Text().empty()) return step.Result();

  if (single_character) {
    RunSingleCharacterPath(w, step);
  } else {
    RunMainPath(w, step);
  }
  step("SanitizeInput", Sanitize(step.Text(), false, step.Spare(), step.Edits()));
  step("ConvertStressMarks", ConvertStressMarks(step.Text(), step.Spare(), step.Edits()));
  step("SanitizeInput", Sanitize(step.Text(), false, step.Spare(), step.Edits()));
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
  return Prepare(text, profile, single_character, TraceObserver{observer});
}

Explanation PrepareExplained(std::u16string_view text, const WorkingProfile& profile,
                             bool single_character) {
  StepEdits log;
  ExplanationBuilder builder(text);
  builder.Finish(
      Prepare(text, profile, single_character, ExplainObserver{profile, &log, &builder}));
  return builder.Take();
}

}  // namespace tarnwick_helper
