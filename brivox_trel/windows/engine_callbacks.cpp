#include "engine_callbacks.h"

#include <atomic>
#include <cstdint>

namespace brivox_trel {

namespace {

#if defined(__i386__)
#define BRIVOX_STDCALL __attribute__((stdcall))
#else
#define BRIVOX_STDCALL
#endif

// The engine's callbacks carry no context of their own, so the one record
// they serve is reached through this pointer, set before the engine learns
// their addresses.
std::atomic<Callback*> bound_record{nullptr};

std::int32_t BRIVOX_STDCALL ProcessAudio(void* /*ignored*/, const void* data, std::int32_t length) {
  return bound_record.load()->ProcessAudio(data, length);
}

std::int32_t BRIVOX_STDCALL OnIndex(std::int32_t index) {
  return bound_record.load()->OnIndex(index);
}

std::int32_t BRIVOX_STDCALL DoneAudio() { return bound_record.load()->DoneAudio(); }

}  // namespace

std::array<Word, 3> BindEngineCallbacks(Callback& record) {
  bound_record.store(&record);
  return {reinterpret_cast<Word>(&ProcessAudio), reinterpret_cast<Word>(&OnIndex),
          reinterpret_cast<Word>(&DoneAudio)};
}

}  // namespace brivox_trel
