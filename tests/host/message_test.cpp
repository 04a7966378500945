/*
 * Pins down how raw bytes become a message and how two of its parts are read. DecodeMessage
 * accepts exactly one JSON object or null and otherwise gives an error text; Decoded and
 * DecodeError wrap it for the success and the failure side. IsCancel is then tried on decoded
 * messages, and ToInt32 on bare doubles. One test decodes on a thread with a small stack to show
 * that nesting depth does not use up the stack.
 */
#include "message.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "reader.h"

namespace brivox_trel {
namespace {

// Has two roles in the tests below: the lowest valid result and the answer for anything out of
// range.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

Message Decoded(std::string_view bytes) {
  Result<Message> result = DecodeMessage(bytes);
  if (!result) {
    // ADD_FAILURE marks the test as failed without leaving it, which also works in a function that
    // returns a value. The caller goes on with a null message.
    ADD_FAILURE() << "decode error for " << bytes << ": " << result.Failure().text;
    return Message();
  }
  return std::move(result.Value());
}

// An empty string means that the bytes decoded, so a test that expects a non-empty one checks both
// that decoding failed and that the error has a text.
std::string DecodeError(std::string_view bytes) {
  const Result<Message> result = DecodeMessage(bytes);
  return result ? std::string() : result.Failure().text;
}

TEST(DecodeMessage, DecodesAnObject) {
  const Message message = Decoded(R"({"proc":"set_rate","rate":5,"x":[1,{"y":null}]})");
  ASSERT_TRUE(message.is_object());
  EXPECT_EQ(message.at("proc"), "set_rate");
  EXPECT_EQ(message.at("rate"), 5);
  EXPECT_EQ(message.size(), 3u);
}

TEST(DecodeMessage, AcceptsWhitespaceAroundTheValue) {
  const Message message = Decoded(" \t\r\n{ \"proc\" : \"cancel\" }\r\n \t");
  EXPECT_EQ(message.at("proc"), "cancel");
}

TEST(DecodeMessage, ARepeatedKeyKeepsItsLastValue) {
  const Message message = Decoded(R"({"proc":"set_rate","rate":1,"rate":"x","rate":7})");
  EXPECT_EQ(message.at("rate"), 7);
  // Two keys remain, proc and rate: the earlier values 1 and "x" are replaced, not kept beside the
  // 7.
  EXPECT_EQ(message.size(), 2u);
}

TEST(DecodeMessage, NullIsTheEmptyMessage) {
  EXPECT_TRUE(Decoded("null").is_null());
  EXPECT_TRUE(Decoded("  null\n").is_null());
  EXPECT_TRUE(Decoded("{}").is_object());
}

TEST(DecodeMessage, KeepsBytesInsideStringsThatAreValidUtf8) {
  const Message message = Decoded("{\"text\":\"\xd0\x9f\xd1\x80\xd0\xb8\",\"e\":\"\\u0000\"}");
  EXPECT_EQ(message.at("text"), "\xd0\x9f\xd1\x80\xd0\xb8");
  // An escaped NUL is valid JSON and yields a string of one NUL character, whereas a raw NUL byte
  // is an error. The expected value needs an explicit length, since a literal would compare as
  // empty.
  EXPECT_EQ(message.at("e").get<std::string>(), std::string(1, '\0'));
}

struct BadMessage {
  const char* name;
  // A std::string rather than a pointer, because some cases hold NUL bytes that would end a C
  // string early.
  std::string bytes;
};

TEST(DecodeMessage, ReportsWhatIsNotOneObjectOrNull) {
  // Cases with a NUL give their length by hand: an object of 2 bytes, the NUL and a second object
  // of 17 make 20. The numbers with exponent 400 are well-formed JSON but exceed the range of a
  // double, and still count as errors.
  const BadMessage cases[] = {
      {"zero bytes", ""},
      {"whitespace only", " \r\n"},
      {"array", "[1,2]"},
      {"string", "\"proc\""},
      {"integer", "42"},
      {"float", "-0.5"},
      {"true", "true"},
      {"false", "false"},
      {"two objects", R"({"proc":"cancel"}{"proc":"cancel"})"},
      {"object then text", R"({"proc":"cancel"} x)"},
      {"unterminated", R"({"proc":"cancel")"},
      {"single quotes", "{'proc':'cancel'}"},
      {"trailing comma", R"({"proc":"cancel",})"},
      {"comment", "{/* c */}"},
      {"NUL after the object", std::string("{}\0", 3)},
      {"NUL and more after the object", std::string("{}\0{\"proc\":\"cancel\"}", 20)},
      {"NUL after null", std::string("null \0", 6)},
      {"NUL inside a string", std::string("{\"a\":\"\0\"}", 9)},
      {"NUL before the object", std::string("\0{}", 3)},
      {"invalid UTF-8 in a string", "{\"a\":\"\xff\xfe\"}"},
      {"truncated UTF-8 in a string", "{\"a\":\"\xd0\"}"},
      {"a byte outside ASCII outside strings", "{\"a\":1}\xc2\xa0"},
      {"control character in a string", "{\"a\":\"\x01\"}"},
      {"number too large for a double", R"({"index":1e400})"},
      {"negative number too large", R"({"index":-1e400})"},
      {"NaN literal", R"({"index":NaN})"},
      {"Infinity literal", R"({"index":Infinity})"},
      {"a lone last byte", "}"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(DecodeError(c.bytes).empty()) << c.name;
  }
}

TEST(DecodeMessage, ErrorTextIsTheParsersDescription) {
  EXPECT_NE(DecodeError("").find("parse error"), std::string::npos) << DecodeError("");
  EXPECT_NE(DecodeError("{\"a\":").find("unexpected end of input"), std::string::npos);
  EXPECT_EQ(DecodeError("[]"), "message is not a JSON object");
  // The NUL is reported as such even behind trailing white space. Inside a string it is the parser
  // that objects, so the next check looks for its wording instead.
  EXPECT_EQ(DecodeError(std::string("{} \0", 4)), "message has a NUL byte after its JSON value");
  EXPECT_NE(DecodeError(std::string("{\"a\":\"\0\"}", 9)).find("parse error"), std::string::npos);
}

// The result is as long as open and close together plus twice the depth, which lets the caller hit
// an exact size.
std::string Nested(const std::string& open, std::size_t depth, const std::string& close) {
  std::string text = open;
  text.append(depth, '[');
  text.append(depth, ']');
  return text + close;
}

// Runs `body` on a thread whose stack is far smaller than what recursion
// over the nesting levels would need.
void RunOnSmallStack(const std::function<void()>& body) {
  constexpr std::size_t kStackSize = 256 * 1024;
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, kStackSize), 0);
  pthread_t thread;
  // A lambda without captures converts to the function pointer that pthread_create wants, so the
  // body travels through the void pointer.
  auto call = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  // The cast only satisfies the parameter type; the thread reads the body as const again. Passing
  // its address works because the join below comes before the return.
  ASSERT_EQ(pthread_create(&thread, &attributes, call, const_cast<std::function<void()>*>(&body)),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

TEST(DecodeMessage, DeepNestingFillingAWholeReadNeedsLittleStack) {
  // {"a":[[[...]]]}, a bare [[[...]]] and an unterminated one, each as large
  // as one read.
  const std::size_t depth = (kReadBufferSize - 6) / 2;
  // The text around the brackets takes 5 bytes in front and 1 behind, the 6 subtracted before
  // halving. With an odd kReadBufferSize the size checks below would fail.
  const std::string in_object = Nested("{\"a\":", depth, "}");
  const std::string bare = Nested("", kReadBufferSize / 2, "");
  const std::string unterminated = "{\"a\":" + std::string(kReadBufferSize - 5, '[');
  ASSERT_EQ(in_object.size(), kReadBufferSize);
  ASSERT_EQ(bare.size(), kReadBufferSize);

  bool object_decoded = false;
  std::string bare_error;
  std::string unterminated_error;
  RunOnSmallStack([&] {
    // The result lives inside the lambda, so taking the nested value apart again also happens on
    // the small stack, not just the parsing.
    const Result<Message> result = DecodeMessage(in_object);
    object_decoded = result && result.Value().is_object();
    bare_error = DecodeError(bare);
    unterminated_error = DecodeError(unterminated);
  });
  EXPECT_TRUE(object_decoded);
  // The bare array is parsed to its end and refused only for its type, so depth alone is not an
  // error.
  EXPECT_EQ(bare_error, "message is not a JSON object");
  EXPECT_FALSE(unterminated_error.empty());
}

// The match is on the value and its type: other case, a trailing space, an array holding the word
// or a differently spelled key all fail. Null and an object without proc give false as well.
TEST(IsCancel, OnlyTheExactStringCancelInProc) {
  EXPECT_TRUE(IsCancel(Decoded(R"({"proc":"cancel"})")));
  EXPECT_TRUE(IsCancel(Decoded(R"({"proc":"cancel","extra":[1]})")));
  // The last of repeated keys counts here too: x then cancel is a cancel, while cancel then 1,
  // further down, is not.
  EXPECT_TRUE(IsCancel(Decoded(R"({"proc":"x","proc":"cancel"})")));
  EXPECT_FALSE(IsCancel(Decoded(R"({"proc":"Cancel"})")));
  EXPECT_FALSE(IsCancel(Decoded(R"({"proc":"cancel "})")));
  EXPECT_FALSE(IsCancel(Decoded(R"({"proc":["cancel"]})")));
  EXPECT_FALSE(IsCancel(Decoded(R"({"Proc":"cancel"})")));
  EXPECT_FALSE(IsCancel(Decoded(R"({"cancel":"proc"})")));
  EXPECT_FALSE(IsCancel(Decoded(R"({"proc":"cancel","proc":1})")));
  EXPECT_FALSE(IsCancel(Decoded("null")));
  EXPECT_FALSE(IsCancel(Decoded("{}")));
}

struct Conversion {
  double value;
  std::int32_t expected;
};

TEST(ToInt32, TruncatesTowardZeroThenChecksTheRange) {
  // 2147483647.9 shows the order: it lies above the largest integer, but cut to 2147483647 it
  // fits. 2147483648.0 does not fit and gives kMin, as do the infinities and NaN. On the negative
  // side -2147483648.999 is cut to a valid kMin, the same value an out-of-range input gets, so the
  // result alone cannot tell the two apart.
  const Conversion cases[] = {
      {0.0, 0},
      {-0.0, 0},
      {3.7, 3},
      {-3.7, -3},
      {2.9, 2},
      {-0.5, 0},
      {0.999999, 0},
      {1e12, kMin},
      {-1e12, kMin},
      {2147483647.0, kMax},
      {2147483647.9, kMax},
      {2147483648.0, kMin},
      {-2147483648.0, kMin},
      {-2147483648.5, kMin},
      {-2147483648.999, kMin},
      {-2147483647.5, -2147483647},
      {-2147483649.0, kMin},
      {1e300, kMin},
      {std::numeric_limits<double>::infinity(), kMin},
      {-std::numeric_limits<double>::infinity(), kMin},
      {std::numeric_limits<double>::quiet_NaN(), kMin},
      {std::numeric_limits<double>::denorm_min(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ToInt32(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace brivox_trel
