// What a step changed and why, recorded while it runs.
//
// A step's changes are disjoint spans of its input, in order, each with the
// span of its output that took its place: applying them to the input, each
// in turn, gives the output. A stage reports them through an edit recorder,
// a template parameter: with NoEdits every report compiles away, so plain
// preparation pays nothing for them; with EditRecorder they land in a
// StepEdits.
//
// A stage made of several passes records each pass on its own and composes
// them (Compose): changes of the later pass that reach into what the earlier
// one changed become one change, with the causes of both in order.
#ifndef TARNWICK_HELPER_EDITS_EDITS_H_
#define TARNWICK_HELPER_EDITS_EDITS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tarnwick_helper {

class EntryIndex;

// Where a cause's entry is: a profile list, or none for a built-in rule.
enum class CauseList : std::uint8_t {
  kRule,
  kDictionary,
  kLatin,
  kSingleLatin,
  kTextSymbols,
  kUnicode,
  kPrepositions,
  kPostpositions,
  kWords,
  kAcronyms,
  kFileExtensions,
  kCurrencies,
  kYearPrepositions,
};

// The built-in rules.
enum class Rule : std::uint8_t {
  kEntry,  // the cause is a list entry
  kMarkup,
  kInvisibleCharacter,
  kControlCharacter,
  kWhitespace,
  kNumericSeparator,
  kDictionaryFrame,
  kDefaultLetterReading,
  kConsonantName,
  kConsonantWord,
  kDecimalPoint,
  kCharacterSpelling,
  kStressMark,
  kAcronymSpelling,
  kEnglishDictionary,
  kEnglishRules,
  kCodeName,
  kDottedNumber,
  kAddressWord,
};

struct Cause {
  CauseList list = CauseList::kRule;
  Rule rule = Rule::kEntry;
  char16_t unit = 0;        // the character a one-character entry read
  std::uint32_t index = 0;  // of the entry in its list
  std::uint32_t entry = 0;  // of a replacement pair in its compiled set

  static Cause Of(Rule rule) { return Cause{CauseList::kRule, rule, 0, 0, 0}; }
  static Cause Entry(CauseList list, std::uint32_t index, char16_t unit = 0,
                     std::uint32_t entry = 0) {
    return Cause{list, Rule::kEntry, unit, index, entry};
  }
  bool operator==(const Cause& other) const {
    return list == other.list && rule == other.rule && index == other.index;
  }
};

// Input span [in_begin, in_end) became output span [out_begin, out_end);
// its causes are causes[first_cause, first_cause + cause_count) of the
// StepEdits holding it.
struct Change {
  std::size_t in_begin;
  std::size_t in_end;
  std::size_t out_begin;
  std::size_t out_end;
  std::uint32_t first_cause;
  std::uint32_t cause_count;
};

class StepEdits {
 public:
  // Records a change after those recorded so far. A built-in rule's change
  // that touches the one before it, made by the same rule, extends it.
  void Replace(std::size_t in_begin, std::size_t in_end, std::size_t out_begin, std::size_t out_end,
               Cause cause);
  // Records a change after those recorded so far, never extending one.
  void Add(const Change& spans, Cause cause);
  // Adds a further cause to the last change, unless it is its last one.
  void AddCause(Cause cause);

  void Clear();
  bool Empty() const { return changes_.empty(); }
  const std::vector<Change>& Changes() const { return changes_; }
  const std::vector<Cause>& Causes() const { return causes_; }

  // Drops the changes whose output is their input unit for unit: a reading
  // that is the character itself changes nothing.
  void DropUnchanged(std::u16string_view input, std::u16string_view output);

 private:
  std::vector<Change> changes_;
  std::vector<Cause> causes_;
};

// The changes of `first` (text A to B) followed by `second` (B to C), as
// changes from A to C, in linear time. Framing causes (kDictionaryFrame) are
// dropped from a change that has another cause, and a change of nothing
// into nothing is dropped.
StepEdits Compose(const StepEdits& first, const StepEdits& second);

// The recorder a stage reports to: no-ops that compile away. The look-ups
// of the entry behind a reading are the recorder's, so that plain
// preparation never makes them.
struct NoEdits {
  static constexpr bool kRecords = false;
  void Replace(std::size_t /*in_begin*/, std::size_t /*in_end*/, std::size_t /*out_begin*/,
               std::size_t /*out_end*/, Cause /*cause*/) const {}
  void AddCause(Cause /*cause*/) const {}
  StepEdits* Log() const { return nullptr; }
  NoEdits For(StepEdits& /*log*/) const { return {}; }
  Cause Letter(char16_t /*c*/) const { return {}; }
  Cause Symbol(char16_t /*c*/) const { return {}; }
  Cause Character(char16_t /*c*/) const { return {}; }
  Cause Preposition(std::u16string_view /*folded*/) const { return {}; }
  Cause Postposition(std::u16string_view /*folded*/) const { return {}; }
  Cause Word(std::u16string_view /*folded*/) const { return {}; }
  Cause Acronym(std::u16string_view /*word*/) const { return {}; }
};

// The recorder that keeps what it is told in a StepEdits, naming entries
// by the index of a compiled profile. Its look-ups are defined beside that
// index (profile/entry_index.cpp): the profile lies above the edits, which
// never include it.
class EditRecorder {
 public:
  static constexpr bool kRecords = true;
  explicit EditRecorder(StepEdits& log, const EntryIndex* entries = nullptr)
      : log_(&log), entries_(entries) {}
  void Replace(std::size_t in_begin, std::size_t in_end, std::size_t out_begin, std::size_t out_end,
               Cause cause) const {
    log_->Replace(in_begin, in_end, out_begin, out_end, cause);
  }
  void AddCause(Cause cause) const { log_->AddCause(cause); }
  StepEdits* Log() const { return log_; }
  // A recorder into another log, for one pass of a stage.
  EditRecorder For(StepEdits& log) const { return EditRecorder(log, entries_); }
  Cause Letter(char16_t c) const;
  Cause Symbol(char16_t c) const;
  Cause Character(char16_t c) const;
  Cause Preposition(std::u16string_view folded) const;
  Cause Postposition(std::u16string_view folded) const;
  Cause Word(std::u16string_view folded) const;
  Cause Acronym(std::u16string_view word) const;

 private:
  StepEdits* log_;
  const EntryIndex* entries_;
};

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_EDITS_EDITS_H_
