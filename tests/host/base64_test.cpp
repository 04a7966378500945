/*
 * Checks base64 encoding and decoding in both directions: against fixed pairs, over inputs of 0 to
 * 256 bytes, and on texts the decoder must refuse. Two small helpers turn string views into the
 * byte forms that the codec takes and returns, so the cases can be written as literals. A decode
 * result is tested for presence apart from its contents, because a refusal and a successful decode
 * to zero bytes are different outcomes.
 */
#include "base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brivox_trel {
namespace {

std::vector<unsigned char> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::string Encode(std::string_view bytes) {
  std::string out;
  AppendBase64(out, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return out;
}

struct Vector {
  std::string_view bytes;
  std::string_view base64;
};

// The test vectors of RFC 4648, section 10.
constexpr Vector kRfcVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64, EncodesTheStandardVectors) {
  for (const auto& v : kRfcVectors) EXPECT_EQ(Encode(v.bytes), v.base64) << v.bytes;
}

TEST(Base64, DecodesTheStandardVectors) {
  for (const auto& v : kRfcVectors) {
    const auto decoded = DecodeBase64(v.base64);
    ASSERT_TRUE(decoded) << v.base64;
    EXPECT_EQ(*decoded, Bytes(v.bytes)) << v.base64;
  }
}

TEST(Base64, UsesPlusAndSlashForTheLastTwoSextets) {
  // The bytes regroup as 111110 111111 111110 111111, that is 62, 63, 62, 63.
  EXPECT_EQ(Encode("\xfb\xff\xbf"), "+/+/");
  // The explicit length keeps the NULs; a view made from the bare literal would be empty.
  EXPECT_EQ(Encode(std::string("\0\0\0", 3)), "AAAA");
  EXPECT_EQ(*DecodeBase64("+/+/"), Bytes("\xfb\xff\xbf"));
}

TEST(Base64, EveryByteValueSurvivesARoundTrip) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  for (std::size_t length = 0; length <= all.size(); ++length) {
    // Takes the last `length` bytes, so length 1 is just 0xFF and 256 is everything. Consecutive
    // lengths cover each remainder modulo 3, hence no, one and two padding characters.
    const std::string_view bytes(all.data() + (256 - length), length);
    const std::string encoded = Encode(bytes);
    ASSERT_EQ(encoded.size(), Base64EncodedSize(length));
    const auto decoded = DecodeBase64(encoded);
    ASSERT_TRUE(decoded) << length;
    ASSERT_EQ(*decoded, Bytes(bytes)) << length;
  }
}

TEST(Base64, AppendsIntoTheRoomReservedWithoutReallocating) {
  std::string out = "prefix:";
  const std::string chunk(3000, '\x5a');
  // 3000 bytes encode to 4000 characters, so this asks for 4007. It must precede the two snapshots
  // below, as reserving may itself move the storage.
  out.reserve(out.size() + Base64EncodedSize(chunk.size()));
  const char* storage = out.data();
  const std::size_t capacity = out.capacity();
  AppendBase64(out, reinterpret_cast<const unsigned char*>(chunk.data()), chunk.size());
  EXPECT_EQ(out.data(), storage);
  EXPECT_EQ(out.capacity(), capacity);
  EXPECT_EQ(out.substr(0, 11), "prefix:Wlpa");
  EXPECT_EQ(out.size(), 7 + Base64EncodedSize(chunk.size()));
}

TEST(Base64, SkipsLineBreaksAnywhere) {
  const Vector cases[] = {
      {"foobar", "Zm9v\r\nYmFy"},
      {"foobar", "\nZm9vYmFy"},
      {"foobar", "Zm9vYmFy\r\n"},
      {"foobar", "Z\nm\r9\nv\rY\nm\nF\ny"},
      {"foob", "Zm9vYg=\n="},
      {"foob", "Zm9vYg==\r\n\r\n"},
      {"", "\r\n\n"},
  };
  for (const auto& c : cases) {
    const auto decoded = DecodeBase64(c.base64);
    ASSERT_TRUE(decoded) << c.base64;
    EXPECT_EQ(*decoded, Bytes(c.bytes)) << c.base64;
  }
}

TEST(Base64, RejectsWhatIsNotPaddedStandardBase64) {
  const std::string_view texts[] = {
      "Zm9vYg",        // padding missing
      "Zm9vYmE",       // padding missing
      "Zm9",           // length not a multiple of four
      "Z",             //
      "Zm9v Ymfy",     // space
      "Zm9v\tYmFy",    // tab
      "Zm9-",          // URL-safe alphabet
      "Zm9_",          //
      "Zm=vYg==",      // "=" before the end
      "Zg==Zg==",      // data after padding
      "Zg==\n=",       // extra "="
      "Zg===",         //
      "Z===",          // "=" in the second place
      "====",          //
      "=",             //
      "Zm8=Zm8=",      //
      "Zm9v\xc3\xa9",  // a non-ASCII byte
  };
  for (const auto text : texts) EXPECT_FALSE(DecodeBase64(text)) << text;
  // With its length given, the view keeps the NUL and holds eight characters, so the length is no
  // ground for refusal. Cut at the NUL, it would be the valid "Zm9v".
  EXPECT_FALSE(DecodeBase64(std::string_view("Zm9v\0AAA", 8)));
}

TEST(Base64, EmptyTextDecodesToNoBytes) {
  const auto decoded = DecodeBase64("");
  ASSERT_TRUE(decoded);
  EXPECT_TRUE(decoded->empty());
}

}  // namespace
}  // namespace brivox_trel
