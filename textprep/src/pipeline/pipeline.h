// The preparation pipeline with a profile compiled beforehand, for callers
// that keep it (the C interface): plain, with an observer of its steps, for
// tools that show which step changed a text, and explained, with every
// change and its cause. PrepareBeforeRulex runs the
// same driver, compiling the profile for the call.
#ifndef TARNWICK_HELPER_PIPELINE_PIPELINE_H_
#define TARNWICK_HELPER_PIPELINE_PIPELINE_H_

#include <functional>
#include <string>
#include <string_view>

#include "explanation/explanation.h"
#include "tarnwick_helper.h"

namespace tarnwick_helper {

struct WorkingProfile;

std::u16string PrepareCompiled(std::u16string_view text, const WorkingProfile& profile,
                               bool single_character);

// Called after every step with the step's name and the text it produced.
using StepObserver = std::function<void(std::string_view step, const std::u16string& text)>;

std::u16string PrepareWithTrace(std::u16string_view text, const WorkingProfile& profile,
                                bool single_character, const StepObserver& observer);

// The same preparation, with what each step changed and why.
Explanation PrepareExplained(std::u16string_view text, const WorkingProfile& profile,
                             bool single_character);

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_PIPELINE_PIPELINE_H_
