/*
 * Converts bytes to base64 text and back. The encoder grows the output string once and fills it
 * through a pointer, three bytes to four characters. The decoder feeds each character that is not
 * a line break to a small state machine, which gathers four sextets in one integer, emits their
 * bytes and gives up at the first character it refuses. Both directions rest on the same alphabet,
 * since the reverse table is computed from it at compile time.
 */
#include "base64.h"

#include <array>
#include <cstdint>

namespace brivox_trel {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::int8_t kNotInAlphabet = -1;

// Inverts kAlphabet: 'A' gives 0, 'a' 26 and '/' 63, while every other byte, "=" included, keeps
// -1. Indexes go through unsigned char because a plain char may be negative.
constexpr std::array<std::int8_t, 256> MakeSextetTable() {
  std::array<std::int8_t, 256> table{};
  for (auto& entry : table) entry = kNotInAlphabet;
  for (int i = 0; i < 64; ++i)
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return table;
}

constexpr std::array<std::int8_t, 256> kSextetOf = MakeSextetTable();

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// Collects sextets four at a time. Once a "=" has been seen, only the "="
// that completes the group may follow, and after that group nothing at all.
class Base64Decoder {
 public:
  explicit Base64Decoder(std::size_t text_size) { bytes_.reserve(text_size / 4 * 3); }

  bool Add(char c) {
    if (finished_) return false;
    if (c == '=') return AddPadding();
    const std::int8_t sextet = kSextetOf[static_cast<unsigned char>(c)];
    // The padding test refuses a sextet after "=", as in "QQ=A".
    if (sextet == kNotInAlphabet || padding_ > 0) return false;
    // "TWFu" gives 19, 22, 5 and 46, which pack into 0x4D616E, the bytes of "Man".
    group_ = (group_ << 6) | static_cast<std::uint32_t>(sextet);
    if (++count_ == 4) EmitGroup();
    return true;
  }

  std::optional<std::vector<unsigned char>> Finish() {
    // A group left open means missing characters, so "QUI" fails; empty text succeeds with no
    // bytes.
    if (count_ != 0) return std::nullopt;
    return std::move(bytes_);
  }

 private:
  bool AddPadding() {
    // "=" may stand only in the last two places of a group.
    if (count_ < 2) return false;
    ++padding_;
    if (++count_ == 4) EmitPaddedGroup();
    return true;
  }

  void EmitGroup() {
    bytes_.push_back(static_cast<unsigned char>(group_ >> 16));
    bytes_.push_back(static_cast<unsigned char>(group_ >> 8));
    bytes_.push_back(static_cast<unsigned char>(group_));
    Reset();
  }

  // "QUI=" packs into 0x10508, and the shifts by 10 and 2 give 0x41 and 0x42. "QQ==" packs into
  // 0x410, and the shift by 4 gives 0x41.
  void EmitPaddedGroup() {
    if (padding_ == 1) {  // 18 bits carry two bytes
      bytes_.push_back(static_cast<unsigned char>(group_ >> 10));
      bytes_.push_back(static_cast<unsigned char>(group_ >> 2));
    } else {  // 12 bits carry one byte
      bytes_.push_back(static_cast<unsigned char>(group_ >> 4));
    }
    Reset();
    finished_ = true;
  }

  void Reset() {
    group_ = 0;
    count_ = 0;
  }

  std::vector<unsigned char> bytes_;
  std::uint32_t group_ = 0;
  int count_ = 0;
  int padding_ = 0;
  bool finished_ = false;
};

}  // namespace

// The data must not lie inside out, because the resize may move the string's buffer.
void AppendBase64(std::string& out, const unsigned char* data, std::size_t size) {
  const std::size_t start = out.size();
  out.resize(start + Base64EncodedSize(size));
  char* p = &out[start];
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    const std::uint32_t group =
        (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
    *p++ = kAlphabet[(group >> 18) & 0x3F];
    *p++ = kAlphabet[(group >> 12) & 0x3F];
    *p++ = kAlphabet[(group >> 6) & 0x3F];
    *p++ = kAlphabet[group & 0x3F];
  }
  const std::size_t rest = size - i;
  if (rest == 0) return;
  // A lone byte 0x41 becomes 0x410000 and is written as "QQ==".
  std::uint32_t group = std::uint32_t{data[i]} << 16;
  if (rest == 2) group |= std::uint32_t{data[i + 1]} << 8;
  *p++ = kAlphabet[(group >> 18) & 0x3F];
  *p++ = kAlphabet[(group >> 12) & 0x3F];
  *p++ = rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=';
  *p = '=';
}

std::optional<std::vector<unsigned char>> DecodeBase64(std::string_view text) {
  Base64Decoder decoder(text.size());
  for (const char c : text) {
    if (IsLineBreak(c)) continue;
    if (!decoder.Add(c)) return std::nullopt;
  }
  return decoder.Finish();
}

}  // namespace brivox_trel
