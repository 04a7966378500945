// The engine library's exports as the host binds and calls them.
#ifndef BRIVOX_TREL_CORE_ENGINE_H_
#define BRIVOX_TREL_CORE_ENGINE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>

namespace brivox_trel {

// The exports in the order they are looked up: the first missing one ends
// the program.
enum class Export : std::size_t {
  kInitialize,
  kTerminate,
  kSpeakText,
  kSetCallbacks,
  kSetDictionary,
  kSetPitchMin,
  kSetPitchMax,
  kSetVoice,
  kSetVolume,
  kSetRate,
  kSetAccel,
  kSetPause,
  kSetInterpolation,
  kEnableDecimalFractions,
};

inline constexpr std::array<std::string_view, 14> kExportNames = {
    "initialize",        "terminate",
    "speakText",         "set_callbacks",
    "set_dictionary",    "set_pitch_min",
    "set_pitch_max",     "set_voice",
    "set_volume",        "set_rate",
    "set_accel",         "set_pause",
    "set_interpolation", "enable_decimal_fractions",
};

inline std::string_view ExportName(Export e) { return kExportNames[static_cast<std::size_t>(e)]; }

// One machine word per argument: a 32-bit integer or an address.
using Word = std::uintptr_t;

// Calls one export with its argument words and returns its result word.
using EngineCall = std::function<Word(Export, std::initializer_list<Word>)>;

}  // namespace brivox_trel

#endif  // BRIVOX_TREL_CORE_ENGINE_H_
