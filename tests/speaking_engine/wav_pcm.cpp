/*
 * Walks the chunks of a WAV file held in memory, skipping those it has no use for, and copies out
 * the first data chunk once a format chunk has matched. The first problem met ends the walk with a
 * fault and no samples.
 */
#include "wav_pcm.h"

#include <cstdint>
#include <optional>

namespace speaking_engine {

namespace {

constexpr std::uint16_t kPcmFormat = 1;

std::uint32_t Little(std::string_view bytes, std::size_t at, std::size_t size) {
  std::uint32_t value = 0;
  // From the last byte down, so that the first ends up lowest: hex 22 56 gives 0x5622, which is
  // 22050.
  for (std::size_t i = size; i-- > 0;) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

Pcm Fault(std::string text) { return {{}, std::move(text)}; }

}  // namespace

Pcm PcmFromWav(std::string_view file) {
  if (file.size() < 12 || file.substr(0, 4) != "RIFF" || file.substr(8, 4) != "WAVE") {
    return Fault("not a RIFF WAVE file (" + std::to_string(file.size()) + " bytes)");
  }
  bool format_seen = false;
  std::size_t at = 12;
  // Chunks: a four-letter name, a 32-bit size, the data, a pad byte after an
  // odd size.
  while (at <= file.size() && file.size() - at >= 8) {
    const std::string_view name = file.substr(at, 4);
    const std::uint32_t size = Little(file, at + 4, 4);
    const std::size_t body = at + 8;
    // Compared with the bytes left, because body + size could wrap in a 32-bit build.
    if (size > file.size() - body) {
      return Fault("its " + std::string(name) + " chunk runs past the end of the file");
    }
    if (name == "fmt ") {
      if (size < 16) return Fault("its format chunk is too short");
      const auto format = Little(file, body, 2);
      const auto channels = Little(file, body + 2, 2);
      const auto rate = Little(file, body + 4, 4);
      const auto bits = Little(file, body + 14, 2);
      if (format != kPcmFormat || channels != kChannels || rate != kSampleRate ||
          bits != kBitsPerSample) {
        return Fault("its format is " + std::to_string(format) + " (1 is PCM), " +
                     std::to_string(channels) + " channels, " + std::to_string(rate) + " Hz, " +
                     std::to_string(bits) + " bits; expected PCM, mono, 22050 Hz, 16 bits");
      }
      format_seen = true;
    } else if (name == "data") {
      if (!format_seen) return Fault("its data chunk comes before a format chunk");
      return {std::string(file.substr(body, size)), {}};
    }
    // A 5-byte chunk with its body at 20 puts the next at 26; a missing final pad byte leaves this
    // one past the end, which the loop tests first.
    at = body + size + (size & 1);
  }
  return Fault("it has no data chunk");
}

}  // namespace speaking_engine
