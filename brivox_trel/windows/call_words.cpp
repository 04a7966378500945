#include "call_words.h"

namespace brivox_trel {

#if defined(__i386__)

// The call is made by a few lines of assembly with the cdecl convention of
// its own: ebp holds the frame, so whatever the callee leaves on the stack,
// esp is reset from ebp afterwards. The arguments are pushed with the stack
// aligned to 16 bytes at the call, as compiled callees may assume.
extern "C" std::uint32_t brivox_call_words(const void* function, const Word* args,
                                           std::size_t count) __asm__("brivox_call_words");

__asm__(
    ".text\n"
    ".globl brivox_call_words\n"
    "brivox_call_words:\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  pushl %esi\n"
    "  movl 8(%ebp), %edx\n"   // function
    "  movl 12(%ebp), %esi\n"  // args
    "  movl 16(%ebp), %ecx\n"  // count
    "  leal (,%ecx,4), %eax\n"
    "  subl %eax, %esp\n"
    "  andl $-16, %esp\n"
    "  addl %eax, %esp\n"
    "1:\n"
    "  testl %ecx, %ecx\n"
    "  jz 2f\n"
    "  decl %ecx\n"
    "  pushl (%esi,%ecx,4)\n"
    "  jmp 1b\n"
    "2:\n"
    "  call *%edx\n"
    "  leal -4(%ebp), %esp\n"  // back to the saved esi, popped arguments or not
    "  popl %esi\n"
    "  popl %ebp\n"
    "  ret\n");

std::uint32_t CallWords(const void* function, const Word* args, std::size_t count) {
  return brivox_call_words(function, args, count);
}

#else

// Elsewhere there is one calling convention; each argument word goes in a
// register of its own.
std::uint32_t CallWords(const void* function, const Word* args, std::size_t count) {
  void* const address = const_cast<void*>(function);
  switch (count) {
    case 0:
      return static_cast<std::uint32_t>(reinterpret_cast<Word (*)()>(address)());
    case 1:
      return static_cast<std::uint32_t>(reinterpret_cast<Word (*)(Word)>(address)(args[0]));
    case 2:
      return static_cast<std::uint32_t>(
          reinterpret_cast<Word (*)(Word, Word)>(address)(args[0], args[1]));
    default:
      return static_cast<std::uint32_t>(
          reinterpret_cast<Word (*)(Word, Word, Word)>(address)(args[0], args[1], args[2]));
  }
}

#endif

}  // namespace brivox_trel
