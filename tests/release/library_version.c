/* Prints the version that a Tarnwick_helper DLL reports through
 * tarnwick_helper_version(), loaded by the Windows path given, as a client
 * loads it. */
#include <stdio.h>
#include <windows.h>

typedef const char* (*VersionFunction)(void);

int main(int argc, char** argv) {
  HMODULE library;
  FARPROC entry;
  if (argc != 2) {
    fputs("usage: library_version DLL\n", stderr);
    return 2;
  }
  library = LoadLibraryA(argv[1]);
  if (library == NULL) {
    fprintf(stderr, "library_version: cannot load %s (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  entry = GetProcAddress(library, "tarnwick_helper_version");
  if (entry == NULL) {
    fprintf(stderr, "library_version: %s has no tarnwick_helper_version\n", argv[1]);
    return 1;
  }
  /* Through void (*)(void), the cast gcc allows between function types. */
  printf("%s\n", ((VersionFunction)(void (*)(void))entry)());
  return 0;
}
