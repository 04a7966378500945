// What a profile of the C interface holds now: a copy, taken between two
// changes, for tests that look inside the record.
#ifndef TARNWICK_TESTS_PROFILE_CONTENTS_H_
#define TARNWICK_TESTS_PROFILE_CONTENTS_H_

#include "c_profile.h"
#include "tarnwick_helper.h"

namespace tarnwick_testing {

inline tarnwick_helper::Profile Contents(const tarnwick_helper_profile* profile) {
  return profile->shared.Inspect([](const tarnwick_helper::Profile& p) { return p; });
}

}  // namespace tarnwick_testing

#endif  // TARNWICK_TESTS_PROFILE_CONTENTS_H_
