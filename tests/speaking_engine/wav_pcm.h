// The samples of a WAV file as espeak-ng writes it.
#ifndef TESTS_SPEAKING_ENGINE_WAV_PCM_H_
#define TESTS_SPEAKING_ENGINE_WAV_PCM_H_

#include <string>
#include <string_view>

namespace speaking_engine {

// What the engine delivers: 16-bit signed little-endian PCM, mono, 22,050
// samples a second (espeak-ng's voices all speak at that rate).
inline constexpr unsigned kSampleRate = 22050;
inline constexpr unsigned kChannels = 1;
inline constexpr unsigned kBitsPerSample = 16;

struct Pcm {
  std::string samples;  // the data chunk's bytes
  std::string fault;    // empty when the file is a WAV of the format above
};

// The data chunk of a RIFF WAVE file whose format chunk is PCM in the format
// above; otherwise a fault that names what is wrong.
Pcm PcmFromWav(std::string_view file);

}  // namespace speaking_engine

#endif  // TESTS_SPEAKING_ENGINE_WAV_PCM_H_
