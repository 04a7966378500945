// The record behind the opaque profile pointer of the C interface: the
// profile, shared by every thread that calls with it, and its compiled forms,
// and where the profile's entries came from, for the loader's notes.
#ifndef TARNWICK_HELPER_C_API_C_PROFILE_H_
#define TARNWICK_HELPER_C_API_C_PROFILE_H_

#include "profile/profile_document.h"
#include "profile/shared_profile.h"
#include "tarnwick_helper.h"

struct tarnwick_helper_profile {
  tarnwick_helper::SharedProfile shared;
  // Changed only inside a change of `shared`, so under its lock. The add
  // functions append past its end; only loads and clearing reorder the lists.
  tarnwick_helper::EntryOrigins origins;
};

#endif  // TARNWICK_HELPER_C_API_C_PROFILE_H_
