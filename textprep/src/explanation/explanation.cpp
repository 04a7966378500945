/*
 * Keeps a running map from the units of the current text to spans of the first input, and rewrites
 * it at each step while recording that step's changes. The constructor starts it one to one.
 * AddStep must then be called in run order, each input being the output of the call before, since
 * the map is indexed by that input. Take moves the result out, so it comes last.
 */
#include "explanation/explanation.h"

#include <utility>

namespace tarnwick_helper {

ExplanationBuilder::ExplanationBuilder(std::u16string_view input) {
  explanation_.origins.resize(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) explanation_.origins[i] = Span{i, i + 1};
}

// Where a change that replaced nothing at `position` of a step's input
// comes from: the place between two units of the input.
Span ExplanationBuilder::PointAt(std::size_t position) const {
  const std::vector<Span>& origins = explanation_.origins;
  if (position < origins.size()) return Span{origins[position].begin, origins[position].begin};
  // Past the last unit the point is the end of what that unit came from; with no units left it is
  // 0.
  if (position > 0) return Span{origins[position - 1].end, origins[position - 1].end};
  return Span{0, 0};
}

void ExplanationBuilder::AddStep(std::string_view step, std::u16string_view input,
                                 std::u16string_view output, StepEdits& edits) {
  const std::uint32_t pass = passes_++;
  edits.DropUnchanged(input, output);
  const std::vector<Span>& origins = explanation_.origins;
  next_.resize(output.size());
  std::size_t in = 0;
  std::size_t out = 0;
  const auto keep_until = [&](std::size_t end) {
    while (in < end) next_[out++] = origins[in++];
  };
  for (const Change& change : edits.Changes()) {
    keep_until(change.in_begin);
    const Span from{change.in_begin, change.in_end};
    const Span to{change.out_begin, change.out_end};
    // If the first step turns "a5b" into "afiveb", output units 1 to 4 all get the origin {1, 2},
    // and b, now unit 5, keeps {2, 3}.
    const Span origin = from.begin < from.end
                            ? Span{origins[from.begin].begin, origins[from.end - 1].end}
                            : PointAt(from.begin);
    for (out = to.begin; out < to.end; ++out) next_[out] = origin;
    in = from.end;
    ExplainedChange explained{step,
                              pass,
                              from,
                              to,
                              origin,
                              std::u16string(input.substr(from.begin, from.end - from.begin)),
                              std::u16string(output.substr(to.begin, to.end - to.begin)),
                              {}};
    const auto first = edits.Causes().begin() + change.first_cause;
    explained.causes.assign(first, first + change.cause_count);
    explanation_.changes.push_back(std::move(explained));
  }
  keep_until(input.size());
  // The old map becomes the scratch buffer of the next step.
  explanation_.origins.swap(next_);
}

void ExplanationBuilder::Finish(std::u16string prepared) {
  explanation_.prepared = std::move(prepared);
}

}  // namespace tarnwick_helper
