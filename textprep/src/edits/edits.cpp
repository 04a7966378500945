/*
 * Records what a pass changed, and joins the records of two passes into one. StepEdits holds
 * changes in text order beside a flat list of causes, where each change owns a consecutive run.
 * Changes must therefore be recorded from left to right, and a further cause can only go to the
 * last change. Compose walks two such records together, and the text between the passes is where
 * their positions can be compared.
 */
#include "edits/edits.h"

#include <algorithm>
#include <cstddef>

namespace tarnwick_helper {

namespace {

// Whether span [begin, end) of the text between two passes meets the group
// [low, high): they overlap, or an empty one lies strictly inside the other.
bool Meets(std::size_t begin, std::size_t end, std::size_t low, std::size_t high) {
  // Spans that merely touch do not meet: [2, 4) and the group [4, 6) stay apart, and so does an
  // empty span at 4. An empty span at 5 does meet [4, 6).
  return begin < high && low < end;
}

// Whether the earlier pass's change `a` comes before the later pass's `b`
// in the text between them. At the same place an empty span comes first,
// and the earlier pass before the later.
bool ComesFirst(const Change& a, const Change& b) {
  if (a.out_begin != b.in_begin) return a.out_begin < b.in_begin;
  const bool a_empty = a.out_begin == a.out_end;
  const bool b_empty = b.in_begin == b.in_end;
  return a_empty || !b_empty;
}

}  // namespace

void StepEdits::Replace(std::size_t in_begin, std::size_t in_end, std::size_t out_begin,
                        std::size_t out_end, Cause cause) {
  // Joins neighbours of one built-in rule: removing [3, 4) and then [4, 5) becomes a single change
  // of [3, 5) into nothing. Both the input and the output spans must touch, or unchanged text
  // would be swallowed.
  if (cause.list == CauseList::kRule && !changes_.empty()) {
    Change& last = changes_.back();
    if (last.cause_count == 1 && causes_.back() == cause && last.in_end == in_begin &&
        last.out_end == out_begin) {
      last.in_end = in_end;
      last.out_end = out_end;
      return;
    }
  }
  changes_.push_back(
      Change{in_begin, in_end, out_begin, out_end, static_cast<std::uint32_t>(causes_.size()), 1});
  causes_.push_back(cause);
}

void StepEdits::Add(const Change& spans, Cause cause) {
  Change change = spans;
  change.first_cause = static_cast<std::uint32_t>(causes_.size());
  change.cause_count = 1;
  changes_.push_back(change);
  causes_.push_back(cause);
}

// Needs a change recorded before it, as it reads the last cause. Only that one is compared, so the
// causes A, B, A are all kept.
void StepEdits::AddCause(Cause cause) {
  if (causes_.back() == cause) return;
  causes_.push_back(cause);
  ++changes_.back().cause_count;
}

void StepEdits::Clear() {
  changes_.clear();
  causes_.clear();
}

// Packs both lists in place. The write positions never pass the read positions, so no cause is
// overwritten before it has been copied.
void StepEdits::DropUnchanged(std::u16string_view input, std::u16string_view output) {
  std::size_t kept = 0;
  std::size_t kept_causes = 0;
  for (const Change& change : changes_) {
    const std::u16string_view was = input.substr(change.in_begin, change.in_end - change.in_begin);
    const std::u16string_view now =
        output.substr(change.out_begin, change.out_end - change.out_begin);
    if (was == now) continue;
    Change moved = change;
    // The run of causes moves down with its change: if a dropped change before it had two causes,
    // a first_cause of 2 becomes 0.
    moved.first_cause = static_cast<std::uint32_t>(kept_causes);
    for (std::uint32_t c = 0; c < change.cause_count; ++c) {
      causes_[kept_causes++] = causes_[change.first_cause + c];
    }
    changes_[kept++] = moved;
  }
  changes_.resize(kept);
  causes_.resize(kept_causes);
}

StepEdits Compose(const StepEdits& first, const StepEdits& second) {
  const std::vector<Change>& a = first.Changes();
  const std::vector<Change>& b = second.Changes();
  StepEdits result;
  // How far the earlier pass has moved the text so far (B minus A), and the
  // later pass (C minus B), up to the current group.
  std::ptrdiff_t shift_a = 0;
  // Both shifts are signed because a pass may shorten the text.
  std::ptrdiff_t shift_b = 0;
  std::size_t i = 0;
  std::size_t j = 0;
  std::vector<Cause> causes_a;
  std::vector<Cause> causes_b;
  while (i < a.size() || j < b.size()) {
    causes_a.clear();
    causes_b.clear();
    std::size_t low = 0;
    std::size_t high = 0;
    std::ptrdiff_t moved_a = 0;
    std::ptrdiff_t moved_b = 0;
    const auto take_a = [&] {
      const Change& c = a[i++];
      high = std::max(high, c.out_end);
      moved_a += static_cast<std::ptrdiff_t>(c.out_end - c.out_begin) -
                 static_cast<std::ptrdiff_t>(c.in_end - c.in_begin);
      for (std::uint32_t k = 0; k < c.cause_count; ++k) {
        causes_a.push_back(first.Causes()[c.first_cause + k]);
      }
    };
    const auto take_b = [&] {
      const Change& c = b[j++];
      high = std::max(high, c.in_end);
      moved_b += static_cast<std::ptrdiff_t>(c.out_end - c.out_begin) -
                 static_cast<std::ptrdiff_t>(c.in_end - c.in_begin);
      for (std::uint32_t k = 0; k < c.cause_count; ++k) {
        causes_b.push_back(second.Causes()[c.first_cause + k]);
      }
    };
    // Starts a group with the earliest change left. Later ones begin no further left, so `low`
    // stays fixed while `high` grows.
    if (j >= b.size() || (i < a.size() && ComesFirst(a[i], b[j]))) {
      low = a[i].out_begin;
      high = low;
      take_a();
    } else {
      low = b[j].in_begin;
      high = low;
      take_b();
    }
    // Each change taken can raise `high` and so bring in one from the other pass, hence the repeat
    // until neither list has one that meets the group.
    for (;;) {
      if (i < a.size() && Meets(a[i].out_begin, a[i].out_end, low, high)) {
        take_a();
      } else if (j < b.size() && Meets(b[j].in_begin, b[j].in_end, low, high)) {
        take_b();
      } else {
        break;
      }
    }
    const auto signed_low = static_cast<std::ptrdiff_t>(low);
    const auto signed_high = static_cast<std::ptrdiff_t>(high);
    // Maps the group back to A and on to C. If the first pass turned [2, 3) into [2, 5) and the
    // second [4, 6) into [4, 5), the group is [2, 6), moved_a is 2 and moved_b is -1, which gives
    // [2, 4) into [2, 5).
    const Change spans{static_cast<std::size_t>(signed_low - shift_a),
                       static_cast<std::size_t>(signed_high - shift_a - moved_a),
                       static_cast<std::size_t>(signed_low + shift_b),
                       static_cast<std::size_t>(signed_high + shift_b + moved_b),
                       0,
                       0};
    shift_a += moved_a;
    shift_b += moved_b;
    // Text inserted by the first pass and removed by the second leaves nothing to report. The
    // shifts are updated before this skip, since later groups still need them.
    if (spans.in_begin == spans.in_end && spans.out_begin == spans.out_end) continue;

    causes_a.insert(causes_a.end(), causes_b.begin(), causes_b.end());
    bool only_framing = true;
    for (const Cause& cause : causes_a) {
      only_framing = only_framing && cause.rule == Rule::kDictionaryFrame;
    }
    bool added = false;
    for (const Cause& cause : causes_a) {
      // Framing causes are kept only when the group has no other, so a change never ends up
      // without a cause.
      if (!only_framing && cause.rule == Rule::kDictionaryFrame) continue;
      if (!added) {
        result.Add(spans, cause);
        added = true;
      } else {
        result.AddCause(cause);
      }
    }
  }
  return result;
}

}  // namespace tarnwick_helper
