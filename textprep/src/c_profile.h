// The record behind the opaque profile pointer of the C interface.
#ifndef TARNWICK_HELPER_C_PROFILE_H_
#define TARNWICK_HELPER_C_PROFILE_H_

#include "tarnwick_helper.h"

struct tarnwick_helper_profile {
  tarnwick_helper::Profile profile;
};

#endif  // TARNWICK_HELPER_C_PROFILE_H_
