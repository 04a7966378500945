// An explained preparation: the prepared text, every change of every step
// with its causes, and for every unit of the prepared text the span of the
// input it came from.
//
// Replaying the changes on the input gives the prepared text: the changes
// of one step (one `pass`) are disjoint spans of that step's input, in
// order; putting each change's `now` in place of its span gives the step's
// output, which is the next step's input.
//
// The origin map is composed step by step: a unit a step kept comes from
// where its input unit came from; a unit a change wrote comes from the
// whole span of the input its change replaced. Each step costs its input
// and output once, so the whole is linear.
#ifndef TARNWICK_HELPER_EXPLANATION_EXPLANATION_H_
#define TARNWICK_HELPER_EXPLANATION_EXPLANATION_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "edits/edits.h"

namespace tarnwick_helper {

struct Span {
  std::size_t begin;
  std::size_t end;
};

struct ExplainedChange {
  std::string_view step;
  std::uint32_t pass;  // the step's place in the run, counting from 0
  Span from;           // in the step's input
  Span to;             // in the step's output
  Span source;         // the span of the preparation's input it stands for
  std::u16string was;
  std::u16string now;
  std::vector<Cause> causes;  // in the order they applied
};

struct Explanation {
  std::u16string prepared;
  std::vector<ExplainedChange> changes;
  std::vector<Span> origins;  // per unit of `prepared`, in the input
};

class ExplanationBuilder {
 public:
  explicit ExplanationBuilder(std::u16string_view input);

  // A step turned `input` (the output of the step before) into `output`
  // with `edits`; the changes that change nothing are dropped from them.
  void AddStep(std::string_view step, std::u16string_view input, std::u16string_view output,
               StepEdits& edits);
  void Finish(std::u16string prepared);
  Explanation Take() { return std::move(explanation_); }

 private:
  Span PointAt(std::size_t position) const;

  Explanation explanation_;
  std::vector<Span> next_;  // the origin map being built, kept for its room
  std::uint32_t passes_ = 0;
};

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_EXPLANATION_EXPLANATION_H_
