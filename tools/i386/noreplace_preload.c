// Loaded into 32-bit programs that run under qemu-i386 (see
// tools/setup-i386.sh). qemu 7.2's user mode treats MAP_FIXED_NOREPLACE as a
// plain hint, so a mapping may land elsewhere and still succeed. Wine
// reserves its address space with that flag and, seeing the mapping land
// elsewhere, splits its reservation into 64 KiB pieces: tens of thousands of
// calls, each one slow under the emulator. This restores the kernel's
// meaning: a mapping that did not land at the hint is undone and fails with
// EEXIST.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/types.h>

#ifndef MAP_FIXED_NOREPLACE
#define MAP_FIXED_NOREPLACE 0x100000
#endif

typedef void* (*mmap_function)(void*, size_t, int, int, int, off_t);
typedef void* (*mmap64_function)(void*, size_t, int, int, int, off64_t);

// Only the guest's own program reads LD_PRELOAD; 64-bit children started
// from it must not see a 32-bit library there.
__attribute__((constructor)) static void forget_preload(void) { unsetenv("LD_PRELOAD"); }

static void* checked(void* hint, void* result, size_t length, int flags) {
  if (result == MAP_FAILED || !(flags & MAP_FIXED_NOREPLACE) || result == hint) return result;
  munmap(result, length);
  errno = EEXIST;
  return MAP_FAILED;
}

void* mmap(void* hint, size_t length, int prot, int flags, int fd, off_t offset) {
  static mmap_function next;
  if (!next) next = (mmap_function)dlsym(RTLD_NEXT, "mmap");
  return checked(hint, next(hint, length, prot, flags, fd, offset), length, flags);
}

void* mmap64(void* hint, size_t length, int prot, int flags, int fd, off64_t offset) {
  static mmap64_function next;
  if (!next) next = (mmap64_function)dlsym(RTLD_NEXT, "mmap64");
  return checked(hint, next(hint, length, prot, flags, fd, offset), length, flags);
}
