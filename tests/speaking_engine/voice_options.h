// How the speaking stand-in's rate and pitch settings become espeak-ng's
// options.
#ifndef TESTS_SPEAKING_ENGINE_VOICE_OPTIONS_H_
#define TESTS_SPEAKING_ENGINE_VOICE_OPTIONS_H_

#include <cstdint>
#include <string>
#include <vector>

namespace speaking_engine {

// The settings as the engine's setters last received them; the defaults give
// espeak-ng's own defaults (175 words a minute, pitch 50).
struct VoiceSettings {
  std::int32_t rate = 100;      // per cent of normal speed
  std::int32_t pitch_min = 50;  // espeak-ng's pitch scale, 0 to 99
  std::int32_t pitch_max = 50;
};

inline constexpr int kNormalWordsPerMinute = 175;
inline constexpr int kMinWordsPerMinute = 80;
inline constexpr int kMaxWordsPerMinute = 450;
inline constexpr int kMaxPitch = 99;

// espeak-ng's -s: `rate` per cent of 175 words a minute, within espeak-ng's
// range of 80 to 450.
int WordsPerMinute(std::int32_t rate);

// espeak-ng's -p: the middle of the pitch range, each end first held to 0..99.
// espeak-ng's command line has no pitch range of its own.
int EspeakPitch(std::int32_t pitch_min, std::int32_t pitch_max);

// The options before the input and output files: the Russian voice, -s, -p,
// and -b 1 (the input is UTF-8).
std::vector<std::string> VoiceArguments(const VoiceSettings& settings);

}  // namespace speaking_engine

#endif  // TESTS_SPEAKING_ENGINE_VOICE_OPTIONS_H_
