// Fuzzes tarnwick_helper_split_for_synthesis, and its _ex form with
// TARNWICK_HELPER_SPLIT_KEEP_WORDS. Input: a flags byte (bit 0 accept decimal
// marks, bit 1 null primary set, bit 2 null secondary set, bit 3 the _ex form
// keeping words whole), a
// primary and a secondary pause byte (see PauseFromByte), then the primary
// break set, 0x1E, the secondary break set, 0x1E and the text (lenient UTF-8,
// the text also in the repeat form of harness.h). Without a 0x1E everything
// after the three bytes is the text and both sets are empty.
#include <bitset>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "model.h"
#include "tarnwick_helper.h"

namespace {

using caller_buffer_checks::Arrays;
using caller_buffer_checks::CheckChunkWrite;

// A long text gets the per-position rule checked by the model at this many
// chunk ends and as many other positions.
constexpr int kSampledPositions = 32;

std::int32_t PauseFromByte(std::uint8_t b) {
  switch (b) {
    case 0x7F:
      return INT_MAX;
    case 0x80:
      return INT_MIN;
    case 0xFF:
      return -1;
    default:
      return static_cast<std::int32_t>(static_cast<std::int8_t>(b)) * 10;
  }
}

struct Input {
  bool accept = false;
  bool primary_null = false;
  bool secondary_null = false;
  bool keep_words = false;
  std::int32_t primary_pause = 0;
  std::int32_t secondary_pause = 0;
  std::u16string primary;
  std::u16string secondary;
  std::u16string text;
};

Input Parse(const std::uint8_t* data, std::size_t size) {
  Input in;
  std::uint8_t header[3] = {0, 0, 0};
  const std::size_t header_size = size < 3 ? size : 3;
  std::memcpy(header, data, header_size);
  data += header_size;
  size -= header_size;
  in.accept = (header[0] & 1) != 0;
  in.primary_null = (header[0] & 2) != 0;
  in.secondary_null = (header[0] & 4) != 0;
  in.keep_words = (header[0] & 8) != 0;
  in.primary_pause = PauseFromByte(header[1]);
  in.secondary_pause = PauseFromByte(header[2]);
  const auto* first = static_cast<const std::uint8_t*>(std::memchr(data, fuzz::kRecordEnd, size));
  if (first == nullptr) {
    in.text = fuzz::TextFromBytes(data, size);
    return in;
  }
  in.primary = fuzz::DecodeUtf8(data, static_cast<std::size_t>(first - data));
  const std::uint8_t* rest = first + 1;
  std::size_t rest_size = size - static_cast<std::size_t>(rest - data);
  const auto* second =
      static_cast<const std::uint8_t*>(std::memchr(rest, fuzz::kRecordEnd, rest_size));
  if (second != nullptr) {
    in.secondary = fuzz::DecodeUtf8(rest, static_cast<std::size_t>(second - rest));
    rest_size -= static_cast<std::size_t>(second + 1 - rest);
    rest = second + 1;
  }
  in.text = fuzz::TextFromBytes(rest, rest_size);
  return in;
}

class Members {
 public:
  Members(const std::u16string& set, std::int32_t pause) {
    if (pause > 0) {
      for (char16_t c : set) bits_.set(c);
    }
  }
  bool Has(char16_t c) const { return bits_.test(c); }

 private:
  std::bitset<0x10000> bits_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Choices choices(data, size);
  const Input in = Parse(data, size);
  const std::u16string c_text = fuzz::WithNul(in.text);
  const std::u16string seen = fuzz::CPart(in.text);
  const std::u16string primary_c = fuzz::WithNul(in.primary);
  const std::u16string secondary_c = fuzz::WithNul(in.secondary);
  // The sets as the C side sees them: null is empty, a NUL ends them.
  const std::u16string primary = in.primary_null ? u"" : fuzz::CPart(in.primary);
  const std::u16string secondary = in.secondary_null ? u"" : fuzz::CPart(in.secondary);
  const int accept_flags[] = {1, -1, 2, INT_MIN, INT_MAX};
  const int accept = in.accept ? accept_flags[choices.Next() % 5] : 0;

  // The _ex form with flags 0 is the plain one: either may answer for it.
  const int flags = in.keep_words ? TARNWICK_HELPER_SPLIT_KEEP_WORDS : 0;
  const bool plain = !in.keep_words && choices.Next() % 2 == 0;
  auto split = [&](const char16_t* text, int* ends, int* pauses, int capacity) {
    const char16_t* primary_set = in.primary_null ? nullptr : primary_c.c_str();
    const char16_t* secondary_set = in.secondary_null ? nullptr : secondary_c.c_str();
    if (plain) {
      return tarnwick_helper_split_for_synthesis(text, primary_set, in.primary_pause,
                                                 secondary_set, in.secondary_pause, accept, ends,
                                                 pauses, capacity);
    }
    return tarnwick_helper_split_for_synthesis_ex(text, primary_set, in.primary_pause,
                                                  secondary_set, in.secondary_pause, accept,
                                                  flags, ends, pauses, capacity);
  };

  const auto split_text = [&](int* ends, int* pauses, int capacity) {
    return split(c_text.c_str(), ends, pauses, capacity);
  };

  // A null text: 0 and nothing written.
  FUZZ_NO_FAULT(CheckChunkWrite(
      [&](int* ends, int* pauses, int capacity) { return split(nullptr, ends, pauses, capacity); },
      {}, {}, 2, Arrays::kBoth, 0));

  // The count alone.
  const int query_capacities[] = {0, -1, 5, INT_MAX, INT_MIN};
  const int count = split_text(nullptr, nullptr, query_capacities[choices.Next() % 5]);
  FUZZ_CHECK(count >= 0);
  FUZZ_CHECK((count == 0) == seen.empty());

  // Every chunk, into arrays of exactly the size reported.
  const std::size_t chunks = static_cast<std::size_t>(count);
  std::vector<int> ends(chunks, caller_buffer_checks::kGuardInt);
  std::vector<int> pauses(chunks, caller_buffer_checks::kGuardInt);
  if (count > 0) FUZZ_CHECK(split_text(ends.data(), pauses.data(), count) == count);

  // Calls that must write nothing: an array missing, or no room.
  FUZZ_NO_FAULT(CheckChunkWrite(split_text, ends, pauses, 4, Arrays::kNoPauses, 0));
  FUZZ_NO_FAULT(CheckChunkWrite(split_text, ends, pauses, 4, Arrays::kNoEnds, 0));
  FUZZ_NO_FAULT(CheckChunkWrite(split_text, ends, pauses, choices.Next() % 2 == 0 ? 0 : -3,
                                Arrays::kBoth, 4));
  if (count == 0) return 0;

  // The chunks cover the text exactly, none empty, ends strictly increasing.
  int previous = 0;
  for (std::size_t j = 0; j < chunks; ++j) {
    FUZZ_CHECK(ends[j] > previous);
    FUZZ_CHECK(static_cast<std::size_t>(ends[j]) <= seen.size());
    previous = ends[j];
  }
  FUZZ_CHECK(static_cast<std::size_t>(ends[chunks - 1]) == seen.size());

  // Each chunk but the last ends on a cut character and carries its pause;
  // no position inside a chunk is a break character unless words are kept
  // whole.
  const bool accept_marks = accept != 0;
  const Members primary_members(primary, in.primary_pause);
  const Members secondary_members(secondary, in.secondary_pause);
  std::vector<std::size_t> separator_ends;  // chunk ends that only a notation explains
  std::vector<std::size_t> inner;           // positions that must not be cut
  std::size_t start = 0;
  for (std::size_t j = 0; j < chunks; ++j) {
    const std::size_t last = static_cast<std::size_t>(ends[j]) - 1;
    for (std::size_t i = start; i < last; ++i) {
      // Why each kept one is uncut, the model says on short texts.
      if (primary_members.Has(seen[i]) || secondary_members.Has(seen[i])) {
        FUZZ_CHECK(in.keep_words);
      }
      inner.push_back(i);
    }
    const char16_t c = seen[last];
    if (primary_members.Has(c)) {
      FUZZ_CHECK(pauses[j] == in.primary_pause);
    } else if (secondary_members.Has(c)) {
      FUZZ_CHECK(pauses[j] == in.secondary_pause);
    } else {
      FUZZ_CHECK(pauses[j] == 0);
      // Keeping words whole, no notation is cut.
      if (j + 1 < chunks) FUZZ_CHECK(!in.keep_words);
      if (j + 1 < chunks) separator_ends.push_back(last);
    }
    start = last + 1;
  }

  // The namespace form gives the same chunks, with their texts.
  if (!in.keep_words) {
    const std::vector<tarnwick_helper::TextChunk> pieces = tarnwick_helper::SplitForSynthesis(
        seen, primary, in.primary_pause, secondary, in.secondary_pause, accept != 0);
    FUZZ_CHECK(pieces.size() == chunks);
    std::size_t offset = 0;
    for (std::size_t j = 0; j < chunks; ++j) {
      FUZZ_CHECK(!pieces[j].text.empty());
      FUZZ_CHECK(seen.compare(offset, pieces[j].text.size(), pieces[j].text) == 0);
      offset += pieces[j].text.size();
      FUZZ_CHECK(offset == static_cast<std::size_t>(ends[j]));
      FUZZ_CHECK(pieces[j].pause == pauses[j]);
    }
  }

  // A smaller (or larger) capacity: the first entries, nothing else written.
  const int capacity = static_cast<int>(choices.Between(1, count < INT_MAX ? count + 1 : count));
  FUZZ_NO_FAULT(CheckChunkWrite(split_text, ends, pauses, capacity, Arrays::kBoth, 0));

  // The notation test behind the cuts that no break set explains, and behind
  // every position left uncut: all of them on a short text, a sample otherwise.
  if (seen.size() <= fuzz::kModelLimit) {
    const std::vector<model::Chunk> expected = model::Split(
        seen, primary, in.primary_pause, secondary, in.secondary_pause, accept_marks, in.keep_words);
    FUZZ_CHECK(expected.size() == chunks);
    for (std::size_t j = 0; j < chunks; ++j) {
      FUZZ_CHECK(expected[j].end == static_cast<std::size_t>(ends[j]));
      FUZZ_CHECK(expected[j].pause == pauses[j]);
    }
  } else {
    for (int k = 0; k < kSampledPositions && !separator_ends.empty(); ++k) {
      const std::size_t i = separator_ends[choices.Next() % separator_ends.size()];
      FUZZ_CHECK(model::IsCoreNumericSeparator(seen, i, accept_marks));
    }
    for (int k = 0; k < kSampledPositions && !inner.empty() && !in.keep_words; ++k) {
      const std::size_t i = inner[choices.Next() % inner.size()];
      FUZZ_CHECK(!model::IsCoreNumericSeparator(seen, i, accept_marks));
    }
  }
  return 0;
}
