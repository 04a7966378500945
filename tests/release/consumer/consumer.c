/* A client of the installed library: the version it was built against and
 * the one it runs with agree with the package's, and a profile prepares
 * text. Also built through pkg-config. */
#include <stdio.h>
#include <string.h>

#include <tarnwick_helper.h>

int main(void) {
  static const tarnwick_helper_char kText[] = u"т.е. 10 : 30";
  static const tarnwick_helper_char kWanted[] = u"то есть 10:30";
  tarnwick_helper_char out[64];
  int failures = 0;
  int length;
  tarnwick_helper_profile* profile;

  if (strcmp(tarnwick_helper_version(), TARNWICK_PACKAGE_VERSION) != 0 ||
      strcmp(TARNWICK_HELPER_VERSION_STRING, TARNWICK_PACKAGE_VERSION) != 0) {
    printf("version: library %s, header %s, package %s\n", tarnwick_helper_version(),
           TARNWICK_HELPER_VERSION_STRING, TARNWICK_PACKAGE_VERSION);
    ++failures;
  }

  profile = tarnwick_helper_profile_create();
  if (profile == NULL) return 1;
  tarnwick_helper_profile_add_dictionary(profile, u"т.е.", u"то есть");
  length = tarnwick_helper_prepare(profile, kText, 0, out, 64);
  tarnwick_helper_profile_destroy(profile);
  if (length != (int)(sizeof kWanted / sizeof kWanted[0]) ||
      memcmp(out, kWanted, sizeof kWanted) != 0) {
    puts("prepare: not the dictionary's reading");
    ++failures;
  }
  printf("consumer of Tarnwick_helper %s: %s\n", tarnwick_helper_version(),
         failures == 0 ? "passed" : "failed");
  return failures != 0;
}
