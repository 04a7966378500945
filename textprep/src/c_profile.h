// The record behind the opaque profile pointer of the C interface: the
// profile, shared by every thread that calls with it, and its compiled forms.
#ifndef TARNWICK_HELPER_C_PROFILE_H_
#define TARNWICK_HELPER_C_PROFILE_H_

#include "shared_profile.h"
#include "tarnwick_helper.h"

struct tarnwick_helper_profile {
  tarnwick_helper::SharedProfile shared;
};

#endif  // TARNWICK_HELPER_C_PROFILE_H_
