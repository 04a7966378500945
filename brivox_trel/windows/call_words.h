// Calling the engine's exports whatever their calling convention.
#ifndef BRIVOX_TREL_WINDOWS_CALL_WORDS_H_
#define BRIVOX_TREL_WINDOWS_CALL_WORDS_H_

#include <cstddef>
#include <cstdint>

#include "engine.h"

namespace brivox_trel {

// Calls `function` with `count` argument words (at most 3) and returns the 32
// bits of its result. On 32-bit x86 the stack pointer is saved before the
// arguments are pushed and restored after the call, so an export that removes
// its own arguments (stdcall) and one that leaves that to the caller (cdecl)
// are both called correctly.
std::uint32_t CallWords(const void* function, const Word* args, std::size_t count);

}  // namespace brivox_trel

#endif  // BRIVOX_TREL_WINDOWS_CALL_WORDS_H_
