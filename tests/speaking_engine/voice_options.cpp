/*
 * Turns the stored rate and pitch into espeak-ng arguments, clamping them here because the
 * engine's setters keep whatever number they are given.
 */
#include "voice_options.h"

#include <algorithm>

namespace speaking_engine {

int WordsPerMinute(std::int32_t rate) {
  // In 64 bits, since 175 times a large rate overflows 32; the division drops the fraction, so 90
  // gives 157.
  const std::int64_t words = std::int64_t{kNormalWordsPerMinute} * rate / 100;
  return static_cast<int>(std::clamp<std::int64_t>(words, kMinWordsPerMinute, kMaxWordsPerMinute));
}

int EspeakPitch(std::int32_t pitch_min, std::int32_t pitch_max) {
  const int low = std::clamp<std::int32_t>(pitch_min, 0, kMaxPitch);
  const int high = std::clamp<std::int32_t>(pitch_max, 0, kMaxPitch);
  return (low + high) / 2;
}

std::vector<std::string> VoiceArguments(const VoiceSettings& settings) {
  return {"-v", "ru",
          "-s", std::to_string(WordsPerMinute(settings.rate)),
          "-p", std::to_string(EspeakPitch(settings.pitch_min, settings.pitch_max)),
          "-b", "1"};
}

}  // namespace speaking_engine
