// Fuzzes profile documents: tarnwick_helper_profile_check_json,
// tarnwick_helper_profile_load_json and tarnwick_helper_profile_load_layer
// over an empty profile or the built-in default, then
// tarnwick_helper_prepare with the profile each load leaves.
//
// Input: a flags byte, then the document, UTF-8 bytes as they stand (the
// harness ends them with a NUL; the library reads up to the first NUL), or
// its repeat form: 0x1C 0x1C, a size byte k, then head 0x1D unit 0x1D tail,
// which is the head, the unit 2^(10 + k % 9) times (1 Ki to 256 Ki, up to
// kMaxDocument bytes in all) with each 0x1F in it replaced by the number of
// its repeat, and the tail: long documents of many distinct members or
// entries from short inputs, on which a loader that is not linear times out.
//   bit 0: the base is the built-in default (load_default), else empty
//   bit 1: the loads are strict
//   bits 2-3: the layer's name: "my.json", "профиль.json", a name that is not
//     UTF-8, a name with a line break and a tab
//   bit 4: the probe is prepared in single-character mode
//
// Checked, besides sanitizer errors:
//   - check_json's messages by the output-buffer protocol, its status the
//     same at every capacity and without a size;
//   - every message line starts with "error: ", "warning: " or (load_layer
//     only) "note: " and ends in '\n'; the messages are well-formed UTF-16;
//     the status is what the lines say, never -1 for a document;
//   - strict: the lenient messages with every warning an error, and the
//     status ERRORS exactly when the lenient one is not OK;
//   - check_json gives what a load gives apart from the warnings about
//     removals that find nothing, which depend on the profile;
//   - load_json and load_layer: the same status, the same messages apart
//     from the notes, the same profile and prepared probe (over the default,
//     whose loading and compiling cost most of an input's time, for one
//     input in four, as the explained preparation);
//   - a load with errors leaves the profile and the prepared probe as they
//     were;
//   - the probe (the document's own text read as lenient UTF-8, which holds
//     every key it gives) prepares to a sanitized text, and explained to the
//     same text with changes that replay.
//
// The probe is kept short where the document's dictionary entries, which
// apply one after another, or long readings could make its result too long
// for the time limit.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "explanation_replay.h"
#include "harness.h"
#include "pipeline/pipeline.h"
#include "profile/working_profile.h"
#include "profile_contents.h"
#include "tarnwick_helper.h"
#include "well_formed_utf16.h"

namespace {

using caller_buffer_checks::kGuardInt;
using caller_buffer_checks::kGuardUnit;
using tarnwick_helper::Profile;
using tarnwick_helper::TextPair;
using tarnwick_testing::Contents;
using tarnwick_testing::SameProfile;

struct ProfileDeleter {
  void operator()(tarnwick_helper_profile* p) const { tarnwick_helper_profile_destroy(p); }
};
using ProfilePtr = std::unique_ptr<tarnwick_helper_profile, ProfileDeleter>;

const char* const kLayerNames[] = {"my.json", "профиль.json", "\xFF\xC0names\xE2\x82.json",
                                   "two\nlines\t.json"};

// The probe's length and what its result may grow to.
constexpr std::size_t kProbeUnits = 4096;
constexpr double kResultBudget = 1 << 21;
constexpr std::size_t kMaxDocument = 1 << 18;
// Messages fit this many units at first; a load with more runs again, on a
// fresh profile, with room for all.
constexpr int kFirstRoom = 4096;

struct Loaded {
  int status;
  std::u16string messages;
};

// The document of an input, with the repeat form expanded.
std::string DocumentFromBytes(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size < 3 || data[0] != fuzz::kRepeatMark || data[1] != fuzz::kRepeatMark) return bytes;
  const std::size_t unit_start = bytes.find(static_cast<char>(fuzz::kProfileEnd), 3);
  if (unit_start == std::string::npos) return bytes;
  const std::size_t tail_start = bytes.find(static_cast<char>(fuzz::kProfileEnd), unit_start + 1);
  if (tail_start == std::string::npos) return bytes;
  const std::string_view unit(bytes.data() + unit_start + 1, tail_start - unit_start - 1);
  std::string document = bytes.substr(3, unit_start - 3);
  const std::size_t count = std::size_t{1} << (10 + data[2] % 9);
  for (std::size_t i = 0; i < count && document.size() < kMaxDocument; ++i) {
    for (const char c : unit) {
      if (c == static_cast<char>(fuzz::kFieldEnd)) {
        document += std::to_string(i);
      } else {
        document += c;
      }
    }
    if (unit.empty()) break;
  }
  return document + bytes.substr(tail_start + 1);
}

ProfilePtr NewProfile(bool default_base) {
  ProfilePtr profile(tarnwick_helper_profile_create());
  FUZZ_CHECK(profile != nullptr);
  if (default_base) FUZZ_CHECK(tarnwick_helper_profile_load_default(profile.get()) == 0);
  return profile;
}

std::vector<std::u16string> LinesOf(const std::u16string& messages) {
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  while (start < messages.size()) {
    const std::size_t end = messages.find(u'\n', start);
    FUZZ_CHECK(end != std::u16string::npos);  // every line ends in '\n'
    lines.push_back(messages.substr(start, end + 1 - start));
    start = end + 1;
  }
  return lines;
}

bool StartsWith(const std::u16string& line, std::u16string_view prefix) {
  return line.compare(0, prefix.size(), prefix) == 0;
}

bool IsNote(const std::u16string& line) { return StartsWith(line, u"note: "); }

// The one warning that depends on what the profile held before.
bool IsFruitlessRemoval(const std::u16string& line) {
  constexpr std::u16string_view kTail = u" has no earlier entry to remove\n";
  return line.size() >= kTail.size() &&
         line.compare(line.size() - kTail.size(), kTail.size(), kTail) == 0;
}

template <typename Drop>
std::u16string Without(const std::u16string& messages, Drop drop) {
  std::u16string kept;
  for (const std::u16string& line : LinesOf(messages)) {
    if (!drop(line)) kept += line;
  }
  return kept;
}

// The shape of a call's messages, and the status they give.
void CheckMessages(const Loaded& loaded, bool strict, bool notes_allowed) {
  FUZZ_CHECK(loaded.status >= TARNWICK_HELPER_LOAD_OK &&
             loaded.status <= TARNWICK_HELPER_LOAD_ERRORS);
  FUZZ_CHECK(loaded.messages.find(u'\0') == std::u16string::npos);
  FUZZ_CHECK(tarnwick_testing::IsWellFormedUtf16(loaded.messages));
  bool errors = false;
  bool warnings = false;
  for (const std::u16string& line : LinesOf(loaded.messages)) {
    const bool error = StartsWith(line, u"error: ");
    const bool warning = StartsWith(line, u"warning: ");
    FUZZ_CHECK(error || warning || (notes_allowed && IsNote(line)));
    errors = errors || error;
    warnings = warnings || warning;
  }
  if (strict) FUZZ_CHECK(!warnings);
  FUZZ_CHECK(loaded.status == (errors     ? TARNWICK_HELPER_LOAD_ERRORS
                               : warnings ? TARNWICK_HELPER_LOAD_WARNINGS
                                          : TARNWICK_HELPER_LOAD_OK));
}

// check_json the ways a client may call it: every capacity must give the
// same status and the messages by the output-buffer protocol.
Loaded Check(const std::string& document, bool strict, fuzz::Choices& choices) {
  int status = INT_MIN;
  const auto call = [&](char16_t* out, int capacity) {
    int size = kGuardInt;
    const int got =
        tarnwick_helper_profile_check_json(document.c_str(), strict, out, capacity, &size);
    if (status == INT_MIN) status = got;
    FUZZ_CHECK(got == status);
    return size;
  };
  const std::u16string messages =
      fuzz::CheckOutputProtocol(call, choices, document.size() <= 256, document.size());
  std::vector<char16_t> some(4, kGuardUnit);
  FUZZ_CHECK(tarnwick_helper_profile_check_json(document.c_str(), strict, some.data(), 4,
                                                nullptr) == status);
  FUZZ_NO_FAULT(caller_buffer_checks::CheckWritten(some, 4, messages));
  return {status, messages};
}

// One load into `profile`, its messages read whole; `layer` null loads
// through load_json. Messages that do not fit the first buffer are read by a
// second load, into a fresh profile of the same base that takes its place.
Loaded LoadInto(ProfilePtr& profile, bool default_base, const std::string& document,
                const char* layer, bool strict) {
  int room = kFirstRoom;
  for (;;) {
    std::vector<char16_t> buffer(static_cast<std::size_t>(room), kGuardUnit);
    int size = kGuardInt;
    const int status =
        layer == nullptr
            ? tarnwick_helper_profile_load_json(profile.get(), document.c_str(), strict,
                                                buffer.data(), room, &size)
            : tarnwick_helper_profile_load_layer(profile.get(), document.c_str(), layer, strict,
                                                 buffer.data(), room, &size);
    FUZZ_CHECK(status != -1);
    FUZZ_CHECK(size >= 1);
    if (size > room) {
      FUZZ_NO_FAULT(caller_buffer_checks::CheckWritten(
          buffer, room, std::u16string(buffer.data(), static_cast<std::size_t>(room) - 1)));
      FUZZ_CHECK(room == kFirstRoom);
      room = size;
      profile = NewProfile(default_base);
      continue;
    }
    const std::u16string messages(buffer.data(), static_cast<std::size_t>(size) - 1);
    FUZZ_NO_FAULT(caller_buffer_checks::CheckWritten(buffer, room, messages));
    return Loaded{status, messages};
  }
}

// What one unit of a text may grow to: the product of the growth of the
// dictionary entries that are not the base's (they apply one after another,
// each to the result of the last), times the longest reading twice over (a
// character's reading may be transliterated in turn).
double GrowthBound(const Profile& profile, const Profile& base) {
  double dictionary = 1;
  if (!SameProfile(profile, base)) {
    // Entries as key U+FFFF value, with their counts in the base.
    std::unordered_map<std::u16string, std::size_t> known;
    const auto joined = [](const TextPair& pair) { return pair.key + u'\uFFFF' + pair.value; };
    for (const TextPair& pair : base.dictionary) ++known[joined(pair)];
    for (const TextPair& pair : profile.dictionary) {
      const auto found = known.find(joined(pair));
      if (found != known.end() && found->second > 0) {
        --found->second;
        continue;
      }
      const double factor = static_cast<double>(pair.value.size() + 2) /
                            static_cast<double>(std::max<std::size_t>(pair.key.size(), 1));
      if (factor > 1) dictionary = std::min(dictionary * factor, kResultBudget);
    }
  }
  std::size_t longest = profile.decimal_point.size();
  for (const auto* list : {&profile.latin, &profile.single_latin, &profile.text_symbols,
                           &profile.words, &profile.dictionary, &profile.file_extensions,
                           &profile.year_prepositions}) {
    for (const TextPair& pair : *list) longest = std::max(longest, pair.value.size());
  }
  for (const tarnwick_helper::UnicodeEntry& e : profile.unicode) {
    longest = std::max({longest, e.in_word.size(), e.alone.size()});
  }
  for (const tarnwick_helper::CurrencyEntry& e : profile.currencies) {
    longest = std::max({longest, e.one.size(), e.few.size(), e.many.size()});
  }
  const double reading = static_cast<double>(longest + 1);
  return dictionary * reading * reading;
}

// The prepared probe, with the checks every result passes.
std::u16string Prepared(const tarnwick_helper_profile* profile, const std::u16string& probe,
                        bool single) {
  const std::u16string c_probe = fuzz::WithNul(probe);
  const int n = tarnwick_helper_prepare(profile, c_probe.c_str(), single ? 1 : 0, nullptr, 0);
  FUZZ_CHECK(n >= 1);
  std::vector<char16_t> out(static_cast<std::size_t>(n), kGuardUnit);
  FUZZ_CHECK(tarnwick_helper_prepare(profile, c_probe.c_str(), single ? 1 : 0, out.data(), n) ==
             n);
  FUZZ_CHECK(out.back() == 0);
  std::u16string result(out.data(), static_cast<std::size_t>(n) - 1);
  fuzz::CheckSanitized(result, 0);
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::Choices choices(data, size);
  const bool default_base = (data[0] & 1) != 0;
  const bool strict = (data[0] & 2) != 0;
  const char* const layer = kLayerNames[(data[0] >> 2) & 3];
  const bool single = (data[0] & 16) != 0;
  const std::string document = DocumentFromBytes(data + 1, size - 1);
  const std::string seen = document.substr(0, document.find('\0'));

  // Null arguments.
  {
    ProfilePtr empty = NewProfile(false);
    FUZZ_CHECK(tarnwick_helper_profile_check_json(nullptr, 0, nullptr, 0, nullptr) == -1);
    FUZZ_CHECK(tarnwick_helper_profile_load_json(nullptr, document.c_str(), 0, nullptr, 0,
                                                 nullptr) == -1);
    FUZZ_CHECK(tarnwick_helper_profile_load_json(empty.get(), nullptr, 0, nullptr, 0, nullptr) ==
               -1);
    FUZZ_CHECK(tarnwick_helper_profile_load_layer(empty.get(), document.c_str(), "", 0, nullptr,
                                                  0, nullptr) == -1);
    FUZZ_CHECK(tarnwick_helper_profile_load_layer(empty.get(), document.c_str(), nullptr, 0,
                                                  nullptr, 0, nullptr) == -1);
    FUZZ_CHECK(SameProfile(Contents(empty.get()), Profile()));
  }

  // The check alone, lenient and strict.
  const Loaded lenient = Check(document, false, choices);
  const Loaded strictly = Check(document, true, choices);
  CheckMessages(lenient, false, false);
  CheckMessages(strictly, true, false);
  std::u16string promoted;
  for (const std::u16string& line : LinesOf(lenient.messages)) {
    promoted += StartsWith(line, u"warning: ") ? u"error: " + line.substr(9) : line;
  }
  FUZZ_CHECK(strictly.messages == promoted);
  FUZZ_CHECK((strictly.status == TARNWICK_HELPER_LOAD_ERRORS) ==
             (lenient.status != TARNWICK_HELPER_LOAD_OK));
  const Loaded& checked = strict ? strictly : lenient;

  // The document loaded as a named layer; the probe (cut to what the base
  // allows) prepared before where the load may fail, so that a failed load
  // can be seen to change nothing. A lenient load fails where the check does.
  ProfilePtr by_layer = NewProfile(default_base);
  const Profile before = Contents(by_layer.get());
  std::u16string probe = fuzz::DecodeUtf8(reinterpret_cast<const std::uint8_t*>(seen.data()),
                                          std::min(seen.size(), kProbeUnits));
  probe = fuzz::CPart(probe);  // an overlong form of U+0000 decodes to a NUL
  const auto fit = [&probe](double growth) {
    const double room = kResultBudget / growth;
    if (static_cast<double>(probe.size()) > room) probe.resize(static_cast<std::size_t>(room));
  };
  fit(GrowthBound(before, before));
  const bool may_fail = strict || checked.status == TARNWICK_HELPER_LOAD_ERRORS;
  const std::u16string result_before = may_fail ? Prepared(by_layer.get(), probe, single) : u"";
  const Loaded layered = LoadInto(by_layer, default_base, document, layer, strict);
  CheckMessages(layered, strict, true);
  const std::u16string without_notes = Without(layered.messages, IsNote);
  FUZZ_CHECK(Without(without_notes, IsFruitlessRemoval) == checked.messages);

  const Profile after = Contents(by_layer.get());
  const bool failed = layered.status == TARNWICK_HELPER_LOAD_ERRORS;
  if (failed) FUZZ_CHECK(may_fail && SameProfile(after, before));
  fit(GrowthBound(after, before));
  const std::u16string result = Prepared(by_layer.get(), probe, single);
  if (failed) FUZZ_CHECK(result == result_before);

  // The same document through load_json, and the explained preparation:
  // over the default, whose loading and compiling take most of an input's
  // time, for one input in four.
  if (default_base && choices.Next() % 4 != 0) return 0;
  ProfilePtr by_json = NewProfile(default_base);
  const Loaded json = LoadInto(by_json, default_base, document, nullptr, strict);
  CheckMessages(json, strict, false);
  FUZZ_CHECK(json.status == layered.status);
  FUZZ_CHECK(json.messages == without_notes);
  FUZZ_CHECK(SameProfile(Contents(by_json.get()), after));
  FUZZ_CHECK(Prepared(by_json.get(), probe, single) == result);
  const tarnwick_helper::Explanation explanation =
      tarnwick_helper::PrepareExplained(probe, tarnwick_helper::WorkingProfile(after), single);
  FUZZ_CHECK(explanation.prepared == result);
  FUZZ_CHECK(tarnwick_testing::ReplayFault(probe, explanation).empty());
  return 0;
}
