// The guarantee of an explained preparation, checked: replaying its changes
// on the input, pass by pass, gives the prepared text, each change's texts
// are what its spans hold, and the origin map has one span of the input,
// in order, for every prepared unit.
#ifndef TARNWICK_TESTS_EXPLANATION_REPLAY_H_
#define TARNWICK_TESTS_EXPLANATION_REPLAY_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "explanation/explanation.h"

namespace tarnwick_testing {

// Empty when the explanation replays; otherwise what went wrong.
inline std::string ReplayFault(std::u16string_view input,
                               const tarnwick_helper::Explanation& explanation) {
  using tarnwick_helper::ExplainedChange;
  std::u16string text(input);
  const auto& changes = explanation.changes;
  for (std::size_t first = 0; first < changes.size();) {
    const std::uint32_t pass = changes[first].pass;
    if (first > 0 && changes[first - 1].pass >= pass) return "passes out of order";
    std::u16string next;
    std::size_t copied = 0;
    std::size_t c = first;
    for (; c < changes.size() && changes[c].pass == pass; ++c) {
      const ExplainedChange& change = changes[c];
      if (change.causes.empty()) return "a change without a cause";
      if (change.from.begin < copied || change.from.end < change.from.begin ||
          change.from.end > text.size()) {
        return "a span out of order or out of the text in " + std::string(change.step);
      }
      if (text.compare(change.from.begin, change.from.end - change.from.begin, change.was) != 0) {
        return "a replaced text that is not the span's in " + std::string(change.step);
      }
      if (change.was == change.now) return "a change that changes nothing";
      next.append(text, copied, change.from.begin - copied);
      if (change.to.begin != next.size() || change.to.end - change.to.begin != change.now.size()) {
        return "an output span that is not where the change lands in " + std::string(change.step);
      }
      next.append(change.now);
      copied = change.from.end;
    }
    next.append(text, copied, std::u16string::npos);
    text = std::move(next);
    first = c;
  }
  if (text != explanation.prepared) return "the replayed text is not the prepared one";
  if (explanation.origins.size() != explanation.prepared.size()) return "origins miss units";
  std::size_t begin = 0;
  std::size_t end = 0;
  for (const tarnwick_helper::Span& origin : explanation.origins) {
    if (origin.begin > origin.end || origin.end > input.size() || origin.begin < begin ||
        origin.end < end) {
      return "an origin out of order or out of the input";
    }
    begin = origin.begin;
    end = origin.end;
  }
  return {};
}

}  // namespace tarnwick_testing

#endif  // TARNWICK_TESTS_EXPLANATION_REPLAY_H_
