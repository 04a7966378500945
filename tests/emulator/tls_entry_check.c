// Shows how qemu-i386's user mode keeps the thread-local storage entries
// that set_thread_area installs in the descriptor table: a 32-bit program
// whose threads each install their own entry, at one fixed slot as every
// thread of a Wine process does for its %fs, then reload the segment
// register and read their base back, while other threads come and go.
//
// On a kernel that runs 32-bit programs the slot is per thread (it is
// switched with the thread), so every reload gives the thread its own base.
// If the emulator keeps one table for the whole process, a thread's reload
// picks up whichever base the latest thread installed: that is what a
// 32-bit Wine process then reads as its thread's TEB, and it crashes.
//
// With "own", each thread installs its base in an entry of its own in the
// local descriptor table instead (modify_ldt), as Wine does for %fs when
// set_thread_area is not available: no thread then sees another's base.
//
// Prints the number of reloads that gave another thread's base; exit status
// 0 when none did, 1 when one did (an emulator that cannot carry the threads
// of a 32-bit Wine process), 2 when the set-up itself failed.
//   tls_entry_check [shared|own [threads [rounds]]]
#define _GNU_SOURCE
#include <asm/ldt.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

static unsigned slot;  // the table slot every thread uses, as Wine's threads do
static int own_entries;  // "own": a local table entry per thread instead
static atomic_int next_own_entry = 1;
static atomic_long foreign_reloads;
static atomic_long reloads;
static atomic_int stop;

// Installs `base` at `*entry` (-1: the kernel picks a free slot); 0 on success.
static int install(int* entry, uintptr_t base) {
  struct user_desc desc = {0};
  desc.entry_number = (unsigned)*entry;
  desc.base_addr = (unsigned)base;
  desc.limit = 0xfff;
  desc.seg_32bit = 1;
  desc.useable = 1;
  if (syscall(SYS_set_thread_area, &desc) != 0) return -1;
  *entry = (int)desc.entry_number;
  return 0;
}

// Installs `base` at local table entry `entry`; 0 on success.
static int install_own(int entry, uintptr_t base) {
  struct user_desc desc = {0};
  desc.entry_number = (unsigned)entry;
  desc.base_addr = (unsigned)base;
  desc.limit = 0xfff;
  desc.seg_32bit = 1;
  desc.useable = 1;
  return syscall(SYS_modify_ldt, 1, &desc, sizeof desc) == 0 ? 0 : -1;
}

// Loads %fs from `selector` and reads the first word at its base.
static uintptr_t reload_and_read(unsigned short selector) {
  uintptr_t value;
  __asm__ volatile("movw %1, %%fs\n\tmovl %%fs:0, %0" : "=r"(value) : "r"(selector) : "memory");
  return value;
}

// Each thread's own block: its first word names the block.
static void* worker(void* argument) {
  uintptr_t* block = calloc(1024, sizeof *block);
  block[0] = (uintptr_t)block;
  unsigned short selector;
  if (own_entries) {
    const int entry = atomic_fetch_add(&next_own_entry, 1);
    if (install_own(entry, (uintptr_t)block) != 0) return NULL;
    selector = (unsigned short)(entry << 3 | 7);
  } else {
    int entry = (int)slot;
    if (install(&entry, (uintptr_t)block) != 0) return NULL;
    selector = (unsigned short)(slot << 3 | 3);
  }
  const long rounds = (long)(intptr_t)argument;
  for (long i = 0; i < rounds && !atomic_load(&stop); ++i) {
    if (reload_and_read(selector) != (uintptr_t)block) atomic_fetch_add(&foreign_reloads, 1);
    atomic_fetch_add(&reloads, 1);
  }
  return NULL;
}

int main(int argc, char** argv) {
  own_entries = argc > 1 && argv[1][0] == 'o';
  const int threads = argc > 2 ? atoi(argv[2]) : 200;
  const long rounds = argc > 3 ? atol(argv[3]) : 20000;
  static uintptr_t main_block[1024];
  main_block[0] = (uintptr_t)main_block;
  int entry = -1;
  unsigned short main_selector;
  if (own_entries) {
    if (install_own(0, (uintptr_t)main_block) != 0) {
      perror("modify_ldt");
      return 2;
    }
    main_selector = 7;
  } else {
    if (install(&entry, (uintptr_t)main_block) != 0) {
      perror("set_thread_area");
      return 2;
    }
    slot = (unsigned)entry;
    main_selector = (unsigned short)(slot << 3 | 3);
  }
  // One long-lived thread, and threads that start and end beside it.
  pthread_t steady;
  pthread_create(&steady, NULL, worker, (void*)(intptr_t)(rounds * 50));
  long main_foreign = 0;
  for (int t = 0; t < threads; ++t) {
    pthread_t brief;
    pthread_create(&brief, NULL, worker, (void*)(intptr_t)rounds);
    if (reload_and_read(main_selector) != (uintptr_t)main_block) ++main_foreign;
    pthread_join(brief, NULL);
  }
  atomic_store(&stop, 1);
  pthread_join(steady, NULL);
  printf("%s: %ld of %ld reloads in the threads and %ld of %d in the main thread gave "
         "another thread's base\n",
         own_entries ? "an entry per thread (modify_ldt)" : "one shared slot (set_thread_area)",
         atomic_load(&foreign_reloads), atomic_load(&reloads), main_foreign, threads);
  return atomic_load(&foreign_reloads) == 0 && main_foreign == 0 ? 0 : 1;
}
