// The engine library's exports as the host binds and calls them.
#ifndef BRIVOX_TREL_CORE_ENGINE_H_
#define BRIVOX_TREL_CORE_ENGINE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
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

struct ExportEntry {
  Export which;
  std::string_view name;
};

// Names by export, in the enum's order, which is the lookup order.
inline constexpr ExportEntry kExports[] = {
    {Export::kInitialize, "initialize"},
    {Export::kTerminate, "terminate"},
    {Export::kSpeakText, "speakText"},
    {Export::kSetCallbacks, "set_callbacks"},
    {Export::kSetDictionary, "set_dictionary"},
    {Export::kSetPitchMin, "set_pitch_min"},
    {Export::kSetPitchMax, "set_pitch_max"},
    {Export::kSetVoice, "set_voice"},
    {Export::kSetVolume, "set_volume"},
    {Export::kSetRate, "set_rate"},
    {Export::kSetAccel, "set_accel"},
    {Export::kSetPause, "set_pause"},
    {Export::kSetInterpolation, "set_interpolation"},
    {Export::kEnableDecimalFractions, "enable_decimal_fractions"},
};
inline constexpr std::size_t kExportCount = std::size(kExports);

constexpr bool ExportsInEnumOrder() {
  for (std::size_t i = 0; i < kExportCount; ++i) {
    if (static_cast<std::size_t>(kExports[i].which) != i) return false;
  }
  return true;
}
static_assert(ExportsInEnumOrder() &&
                  kExportCount == static_cast<std::size_t>(Export::kEnableDecimalFractions) + 1,
              "every export has exactly one name, at the place of its enum value");

inline std::string_view ExportName(Export e) { return kExports[static_cast<std::size_t>(e)].name; }

// One machine word per argument: a 32-bit integer or an address.
using Word = std::uintptr_t;

// Calls one export with its argument words and returns its result word.
using EngineCall = std::function<Word(Export, std::initializer_list<Word>)>;

}  // namespace brivox_trel

#endif  // BRIVOX_TREL_CORE_ENGINE_H_
