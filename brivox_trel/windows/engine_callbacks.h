// The three callbacks the engine calls, bound to the host's one record.
#ifndef BRIVOX_TREL_WINDOWS_ENGINE_CALLBACKS_H_
#define BRIVOX_TREL_WINDOWS_ENGINE_CALLBACKS_H_

#include <array>

#include "callback.h"
#include "engine.h"

namespace brivox_trel {

// Binds the audio, index and done callbacks (stdcall on 32-bit x86) to
// `record`, which must stay valid until the process ends, and returns their
// addresses in that order.
std::array<Word, 3> BindEngineCallbacks(Callback& record);

}  // namespace brivox_trel

#endif  // BRIVOX_TREL_WINDOWS_ENGINE_CALLBACKS_H_
