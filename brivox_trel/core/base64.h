// Standard base64 (RFC 4648 alphabet, "=" padding).
#ifndef BRIVOX_TREL_CORE_BASE64_H_
#define BRIVOX_TREL_CORE_BASE64_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brivox_trel {

inline constexpr std::size_t Base64EncodedSize(std::size_t bytes) { return (bytes + 2) / 3 * 4; }

// Appends the encoding of data[0, size) to out (no reallocation when out has
// room reserved for Base64EncodedSize(size) more characters).
void AppendBase64(std::string& out, const unsigned char* data, std::size_t size);

// Decodes padded base64; CR and LF anywhere are skipped. Anything else outside
// the alphabet, a missing or misplaced "=", or a length that is not a multiple
// of four makes the text invalid.
std::optional<std::vector<unsigned char>> DecodeBase64(std::string_view text);

}  // namespace brivox_trel

#endif  // BRIVOX_TREL_CORE_BASE64_H_
