/*
 * Converts text between UTF-8 and UTF-16, strictly in one direction and leniently in the other.
 * Decoding checks each sequence in full before appending its code point, and gives up at the first
 * malformed one, discarding what it had built. Encoding cannot fail, since it joins surrogate
 * pairs and replaces unpaired halves before writing bytes.
 */
#include "utf8.h"

namespace tarnwick_tools {

namespace {

constexpr char32_t kReplacement = 0xFFFD;  // for a lone surrogate

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    // The 20 bits left after the subtraction split into two halves of ten: U+1F600 leaves 0xF600,
    // giving 0xD83D then 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::optional<std::u16string> DecodeUtf8(std::string_view bytes, std::size_t& bad_offset) {
  std::u16string out;
  // Enough for any input, as no sequence yields more UTF-16 units than it has bytes.
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    // Stays 0 for a stray continuation byte, for 0xC0 and 0xC1, which could only start overlong
    // forms, and for 0xF5 and up, so the check below rejects them.
    int extra = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead < 0xE0) {
      extra = 1, min = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      extra = 2, min = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF5) {
      extra = 3, min = 0x10000;
    }
    // Tested before the loop so that a sequence cut off by the end of input is never read past it.
    bool valid = extra > 0 && i + extra < bytes.size();
    // Keeps the payload bits of the lead byte: five, four or three for one, two or three
    // continuation bytes.
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    // The minimum catches overlong forms the lead byte alone does not reveal, such as E0 80 80.
    if (!valid || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      // Points at the lead byte even when a later byte is the wrong one; on success the caller's
      // value is left untouched.
      bad_offset = i;
      return std::nullopt;
    }
    AppendUtf16(out, cp);
    i += extra + 1;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size() * 2);
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t cp = units[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      // The increment consumes the low half, so the loop does not meet it again as a lone
      // surrogate.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

}  // namespace tarnwick_tools
