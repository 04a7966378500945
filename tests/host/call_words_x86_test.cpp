// Built with -m32 and run under qemu-i386: the engine call must work for
// exports that pop their own arguments (stdcall) and for exports that leave
// that to the caller (cdecl), with the same arguments, many times in a row.
#include <cstdint>
#include <cstdio>

#include "call_words.h"

using brivox_trel::CallWords;
using brivox_trel::Word;

namespace {

int failures = 0;
int passes = 0;

void Check(bool ok, const char* what) {
  if (ok) {
    ++passes;
  } else {
    ++failures;
    std::printf("FAILED: %s\n", what);
  }
}

// noinline keeps the compiler from seeing through the calls.
__attribute__((stdcall, noinline)) std::int32_t StdcallSum(std::int32_t a, std::int32_t b,
                                                           std::int32_t c) {
  return a * 100 + b * 10 + c;
}

__attribute__((cdecl, noinline)) std::int32_t CdeclSum(std::int32_t a, std::int32_t b,
                                                       std::int32_t c) {
  return a * 100 + b * 10 + c;
}

__attribute__((stdcall, noinline)) std::int32_t StdcallOne(std::int32_t a) { return -a; }
__attribute__((cdecl, noinline)) std::int32_t CdeclOne(std::int32_t a) { return -a; }
__attribute__((stdcall, noinline)) std::int32_t StdcallNone() { return 7; }

const char* seen_text = nullptr;
__attribute__((stdcall, noinline)) void StdcallSpeak(const char* text, std::int32_t index) {
  seen_text = text;
  (void)index;
}

// Needs a 16-byte aligned stack for its aligned local.
__attribute__((cdecl, noinline)) std::int32_t AlignedLocal(std::int32_t a) {
  alignas(16) volatile std::int32_t local[4] = {a, 0, 0, 0};
  return (reinterpret_cast<std::uintptr_t>(&local[0]) % 16 == 0) ? local[0] : -1;
}

}  // namespace

int main() {
  static_assert(sizeof(void*) == 4, "this check is for 32-bit x86");
  const Word three[] = {1, 2, 3};
  const Word minus[] = {static_cast<Word>(-5)};
  int stdcall_ok = 0, cdecl_ok = 0;
  // A wrong stack adjustment would drift by 12 bytes per call and crash or
  // corrupt the locals of this frame long before the loop ends.
  volatile std::int32_t sentinel = 0x5A5A5A5A;
  for (int i = 0; i < 100000; ++i) {
    stdcall_ok += CallWords(reinterpret_cast<const void*>(&StdcallSum), three, 3) == 123;
    cdecl_ok += CallWords(reinterpret_cast<const void*>(&CdeclSum), three, 3) == 123;
  }
  Check(stdcall_ok == 100000, "stdcall export with three arguments");
  Check(cdecl_ok == 100000, "cdecl export with three arguments");
  Check(sentinel == 0x5A5A5A5A, "caller's frame intact");
  Check(static_cast<std::int32_t>(
            CallWords(reinterpret_cast<const void*>(&StdcallOne), minus, 1)) == 5,
        "stdcall export with one negative argument");
  Check(
      static_cast<std::int32_t>(CallWords(reinterpret_cast<const void*>(&CdeclOne), minus, 1)) == 5,
      "cdecl export with one negative argument");
  Check(CallWords(reinterpret_cast<const void*>(&StdcallNone), nullptr, 0) == 7,
        "export without arguments");
  const char text[] = "привет";
  const Word speak[] = {reinterpret_cast<Word>(text), 42};
  CallWords(reinterpret_cast<const void*>(&StdcallSpeak), speak, 2);
  Check(seen_text == text, "address argument");
  for (std::int32_t n = 1; n <= 3; ++n) {
    Check(static_cast<std::int32_t>(
              CallWords(reinterpret_cast<const void*>(&AlignedLocal), three, 1)) == 1,
          "callee sees a 16-byte aligned stack");
  }
  std::printf("%d passed, %d failed\n", passes, failures);
  return failures == 0 ? 0 : 1;
}
