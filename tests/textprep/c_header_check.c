/* The public header compiles as plain C, and a C program can drive the
 * shared library through it. */
#include <stdio.h>
#include <string.h>

#include "tarnwick_helper.h"

/* Runs three checks, on number normalizing, splitting and the version, after making, filling and
   destroying a profile. A failed check is counted and the run goes on; only a null profile ends it
   early, with exit code 1. */
int main(void) {
  static const tarnwick_helper_char kText[] = u"10 : 30";
  tarnwick_helper_char out[16];
  int ends[4], pauses[4];
  char version[64];
  int failures = 0;
  tarnwick_helper_profile* profile = tarnwick_helper_profile_create();
  if (profile == NULL) return 1;
  tarnwick_helper_profile_add_preposition(profile, u"в");
  tarnwick_helper_profile_destroy(profile);

  /* The returned size counts the terminator: "10 : 30" shrinks to "10:30", five units plus the
     zero at out[5], hence 6. */
  if (tarnwick_helper_normalize_numeric(kText, out, 16) != 6 || out[2] != u':' || out[5] != 0) {
    puts("normalize_numeric failed");
    ++failures;
  }
  /* The whole text is one chunk, so ends[0] is 7, the number of units in kText without its
     terminator. */
  if (tarnwick_helper_split_for_synthesis(kText, NULL, 0, NULL, 0, 0, ends, pauses, 4) != 1 ||
      ends[0] != 7) {
    puts("split_for_synthesis failed");
    ++failures;
  }
  snprintf(version, sizeof version, "%d.%d.%d", TARNWICK_HELPER_VERSION_MAJOR,
           TARNWICK_HELPER_VERSION_MINOR, TARNWICK_HELPER_VERSION_PATCH);
  if (strcmp(tarnwick_helper_version(), TARNWICK_HELPER_VERSION_STRING) != 0 ||
      strcmp(tarnwick_helper_version(), version) != 0) {
    puts("version failed");
    ++failures;
  }
  printf("%d passed, %d failed\n", 3 - failures, failures);
  return failures != 0;
}
