#include "callback.h"

#include <charconv>
#include <limits>

#include "base64.h"

namespace brivox_trel {
namespace {

constexpr std::string_view kLineStart = "{\"data\":\"";
constexpr std::string_view kLineMiddle = "\",\"type\":\"";
constexpr std::string_view kLineEnd = "\"}\n";
constexpr std::string_view kAudioLineEnd = "\",\"type\":\"audio\"}\n";

constexpr std::string_view kInvalidChunkLine = "Audio callback with an invalid chunk";

// Characters of the decimal form of any 32-bit integer, sign included.
constexpr std::size_t kInt32TextSize = std::numeric_limits<std::int32_t>::digits10 + 2;

}  // namespace

Callback::Callback(OutputPipe& out) : out_(out) {}

int Callback::ProcessAudio(const void* data, std::int32_t length) {
  // Held through the write, so that a cancel never lands in the middle of a
  // chunk and no chunk starts after SetSilence(true) has returned.
  std::lock_guard<std::mutex> lock(mutex_);
  if (silence_) return 1;
  if (data == nullptr && length == 0) return 0;
  if (data == nullptr || length < 0) {
    // An engine fault: there is nothing we may read.
    out_.Print(kInvalidChunkLine);
    return 0;
  }
  const auto size = static_cast<std::size_t>(length);
  std::string line;
  line.reserve(kLineStart.size() + Base64EncodedSize(size) + kAudioLineEnd.size());
  line.append(kLineStart);
  AppendBase64(line, static_cast<const unsigned char*>(data), size);
  line.append(kAudioLineEnd);
  out_.Write(line);
  return 0;
}

int Callback::OnIndex(std::int32_t index) {
  char text[kInt32TextSize];
  const auto end = std::to_chars(text, text + sizeof text, index).ptr;
  Send("index", std::string_view(text, static_cast<std::size_t>(end - text)));
  return 0;
}

int Callback::DoneAudio() {
  Send("done", "");
  return 0;
}

void Callback::SetSilence(bool value) {
  std::lock_guard<std::mutex> lock(mutex_);
  silence_ = value;
}

void Callback::Send(std::string_view type, std::string_view data) {
  std::string line;
  line.reserve(kLineStart.size() + data.size() + kLineMiddle.size() + type.size() +
               kLineEnd.size());
  line.append(kLineStart).append(data).append(kLineMiddle).append(type).append(kLineEnd);
  out_.Write(line);
}

}  // namespace brivox_trel
