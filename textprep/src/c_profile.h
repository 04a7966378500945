// The record behind the opaque profile pointer of the C interface: the
// profile as filled, and its compiled forms.
#ifndef TARNWICK_HELPER_C_PROFILE_H_
#define TARNWICK_HELPER_C_PROFILE_H_

#include "compiled_profiles.h"
#include "tarnwick_helper.h"

struct tarnwick_helper_profile {
  tarnwick_helper::Profile profile;
  tarnwick_helper::CompiledProfiles compiled;
};

#endif  // TARNWICK_HELPER_C_PROFILE_H_
