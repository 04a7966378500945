// The library's version, as the header states it.
#include "tarnwick_helper.h"

extern "C" const char* tarnwick_helper_version(void) { return TARNWICK_HELPER_VERSION_STRING; }
