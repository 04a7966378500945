/*
 * Feeds JSON commands to the dispatcher and checks which engine exports are called, with which
 * argument words, and what goes out on the pipe. A command is decoded into a message,
 * HandleMessage picks the export and converts the members, and a recording engine notes the call
 * in readable form. Cancel is the exception: it makes no engine call but clears silence on the
 * callback and sends an index line. Commands that cannot be executed must leave no trace in the
 * engine, the pipe or the printer. One test runs MsgHandler on its own thread to check the queue's
 * order and its end.
 */
#include "dispatcher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host_fakes.h"

namespace brivox_trel {
namespace {

using testing::IndexLine;
using testing::RecordingEngine;
using testing::RecordingPrinter;
using testing::RecordingWriter;

// ASSERT macros only work in functions returning void, so a decoding error is recorded with
// ADD_FAILURE and an empty message is returned. The test goes on but is marked as failed, which
// also means that every command text used here has to decode.
Message Parse(std::string_view text) {
  Result<Message> result = DecodeMessage(text);
  if (!result) {
    ADD_FAILURE() << text << ": " << result.Failure().text;
    return Message();
  }
  return std::move(result.Value());
}

class DispatcherTest : public ::testing::Test {
 protected:
  // The engine calls, described, that one command makes.
  std::vector<std::string> CallsFor(std::string_view command) {
    // The engine is new for each command, so the result holds that command's calls alone. The
    // callback and the recorded lines belong to the fixture and carry over from one command to the
    // next within a test.
    RecordingEngine engine;
    HandleMessage(Parse(command), callback_, engine.Function());
    return engine.Described();
  }

  RecordingWriter writer_;
  RecordingPrinter printer_;
  OutputPipe out_{writer_.Function(), printer_.Function()};
  Callback callback_{out_};
};

// One table row: the command text and the full list of calls expected from it, in the form that
// Describe produces.
struct Command {
  const char* json;
  std::vector<std::string> calls;
};

// The member read is not always named after the command: both pitch limits take their value from
// "pitch". Booleans arrive at the engine as 1 or 0, and the speakText bytes are the UTF-8 text
// behind the base64.
TEST_F(DispatcherTest, EachCommandCallsItsExport) {
  const Command cases[] = {
      {R"({"proc":"speakText","text":"0J/RgNC40LLQtdGC","index":5})",
       {"speakText(\"\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\", 5)"}},
      {R"({"proc":"set_voice","voice":2})", {"set_voice(2)"}},
      {R"({"proc":"set_rate","rate":50})", {"set_rate(50)"}},
      {R"({"proc":"set_accel","accel":-3})", {"set_accel(-3)"}},
      {R"({"proc":"set_pitch_min","pitch":80})", {"set_pitch_min(80)"}},
      {R"({"proc":"set_pitch_max","pitch":120})", {"set_pitch_max(120)"}},
      {R"({"proc":"set_volume","volume":100})", {"set_volume(100)"}},
      {R"({"proc":"set_pause","pause":0})", {"set_pause(0)"}},
      {R"({"proc":"set_interpolation","interpolation":1})", {"set_interpolation(1)"}},
      {R"({"proc":"set_dictionary","dictionary":true})", {"set_dictionary(1)"}},
      {R"({"proc":"set_dictionary","dictionary":false})", {"set_dictionary(0)"}},
      {R"({"proc":"enable_decimal_fractions","decimal_fractions":true})",
       {"enable_decimal_fractions(1)"}},
      {R"({"proc":"enable_decimal_fractions","decimal_fractions":false})",
       {"enable_decimal_fractions(0)"}},
      // Members other than the ones read are ignored; the last of a repeated key counts.
      {R"({"extra":[1,2],"proc":"set_rate","rate":1,"rate":9,"voice":3})", {"set_rate(9)"}},
  };
  for (const auto& c : cases) EXPECT_EQ(CallsFor(c.json), c.calls) << c.json;
  EXPECT_TRUE(writer_.Messages().empty());
}

// The order of the two steps shows at the edges. 2147483647.9 is first cut to 2147483647 and fits,
// while 2147483648 does not. A value out of range becomes -2147483648 whatever its sign, so 1e12
// gives the same word as a large negative number. The speakText index follows the same rules.
TEST_F(DispatcherTest, NumbersAreTruncatedTowardZeroThenRangeChecked) {
  const Command cases[] = {
      {R"({"proc":"set_rate","rate":2.9})", {"set_rate(2)"}},
      {R"({"proc":"set_rate","rate":-2.9})", {"set_rate(-2)"}},
      {R"({"proc":"set_rate","rate":-0.5})", {"set_rate(0)"}},
      {R"({"proc":"set_rate","rate":1e12})", {"set_rate(-2147483648)"}},
      {R"({"proc":"set_rate","rate":1000000000000})", {"set_rate(-2147483648)"}},
      {R"({"proc":"set_rate","rate":18446744073709551615})", {"set_rate(-2147483648)"}},
      {R"({"proc":"set_rate","rate":-9223372036854775808})", {"set_rate(-2147483648)"}},
      {R"({"proc":"set_rate","rate":2147483647})", {"set_rate(2147483647)"}},
      {R"({"proc":"set_rate","rate":2147483647.9})", {"set_rate(2147483647)"}},
      {R"({"proc":"set_rate","rate":2147483648})", {"set_rate(-2147483648)"}},
      {R"({"proc":"set_rate","rate":-2147483648})", {"set_rate(-2147483648)"}},
      {R"({"proc":"set_rate","rate":-2147483648.5})", {"set_rate(-2147483648)"}},
      {R"({"proc":"set_rate","rate":-2147483647.5})", {"set_rate(-2147483647)"}},
      {R"({"proc":"set_rate","rate":5e-324})", {"set_rate(0)"}},
      {R"({"proc":"set_rate","rate":-0})", {"set_rate(0)"}},
      {R"({"proc":"set_rate","rate":3E2})", {"set_rate(300)"}},
      {R"({"proc":"speakText","text":"","index":2.9})", {"speakText(\"\", 2)"}},
      {R"({"proc":"speakText","text":"","index":-0.5})", {"speakText(\"\", 0)"}},
      {R"({"proc":"speakText","text":"","index":1e12})", {"speakText(\"\", -2147483648)"}},
      {R"({"proc":"speakText","text":"","index":-7})", {"speakText(\"\", -7)"}},
  };
  for (const auto& c : cases) EXPECT_EQ(CallsFor(c.json), c.calls) << c.json;
}

TEST_F(DispatcherTest, NegativeIntegersArePassedAsSignExtendedWords) {
  RecordingEngine engine;
  HandleMessage(Parse(R"({"proc":"set_pause","pause":-1})"), callback_, engine.Function());
  ASSERT_EQ(engine.Calls().size(), 1u);
  // The raw word is compared because the described form narrows to 32 bits and would hide the
  // upper half. With 64-bit words, -1 must have all 64 bits set, not just the lower 32.
  EXPECT_EQ(engine.Calls()[0].args,
            std::vector<Word>{static_cast<Word>(static_cast<std::intptr_t>(-1))});
}

// Names must match exactly, including case and trailing spaces, and exports such as initialize or
// terminate cannot be reached by a command. Values are not converted between types: "5" is no
// number and 1 is no boolean. In the raw strings \t is a JSON escape, so the decoder sees a real
// tab after the base64 and must refuse it.
TEST_F(DispatcherTest, WhatCannotBeExecutedReachesNothing) {
  const char* const commands[] = {
      "null",
      "{}",
      R"({"text":"QQ==","index":1})",
      R"({"proc":null})",
      R"({"proc":1})",
      R"({"proc":["speakText"]})",
      R"({"proc":"Cancel"})",
      R"({"proc":"SpeakText","text":"QQ==","index":1})",
      R"({"proc":"speak_text","text":"QQ==","index":1})",
      R"({"proc":"initialize"})",
      R"({"proc":"terminate"})",
      R"({"proc":"set_callbacks"})",
      R"({"proc":"set_rate "})",
      // speakText: both members, of the right types, and valid base64.
      R"({"proc":"speakText","index":1})",
      R"({"proc":"speakText","text":"QQ=="})",
      R"({"proc":"speakText","text":"QQ==","index":"1"})",
      R"({"proc":"speakText","text":"QQ==","index":null})",
      R"({"proc":"speakText","text":"QQ==","index":true})",
      R"({"proc":"speakText","text":["QQ=="],"index":1})",
      R"({"proc":"speakText","text":65,"index":1})",
      R"({"proc":"speakText","text":"QQ","index":1})",
      R"({"proc":"speakText","text":"QQ= =","index":1})",
      R"({"proc":"speakText","text":"Q-_=","index":1})",
      R"({"proc":"speakText","text":"QQ==\t","index":1})",
      // Numeric settings need a number.
      R"({"proc":"set_rate"})",
      R"({"proc":"set_rate","rate":"5"})",
      R"({"proc":"set_rate","rate":true})",
      R"({"proc":"set_rate","rate":null})",
      R"({"proc":"set_rate","rate":[5]})",
      R"({"proc":"set_rate","rate":{"v":5}})",
      R"({"proc":"set_pitch_min","pitch_min":5})",
      R"({"proc":"set_voice","rate":5})",
      // Switches need a boolean.
      R"({"proc":"set_dictionary","dictionary":1})",
      R"({"proc":"set_dictionary","dictionary":"true"})",
      R"({"proc":"set_dictionary"})",
      R"({"proc":"enable_decimal_fractions","decimal_fractions":0})",
      R"({"proc":"enable_decimal_fractions","dictionary":true})",
  };
  // An empty list means that no export was called at all, not even with a default value in place
  // of the bad member.
  for (const char* command : commands)
    EXPECT_EQ(CallsFor(command), std::vector<std::string>{}) << command;
  EXPECT_TRUE(writer_.Messages().empty());
  EXPECT_TRUE(printer_.Lines().empty());
}

// The line break inside the base64 is skipped, unlike the space and tab refused above: "8NIA"
// gives f0 d2 00 and "/wo=" gives ff 0a.
TEST_F(DispatcherTest, SpeakTextPassesTheDecodedBytesAndOneZeroByte) {
  // Bytes the host does not look at: KOI8-R, a NUL, 0xFF.
  const unsigned char expected[] = {0xf0, 0xd2, 0x00, 0xff, 0x0a};
  std::vector<unsigned char> seen;
  RecordingEngine engine;
  // The bytes are copied inside the hook, while the call is still running, as the pointer need not
  // stay valid after it. The engine's own record cannot serve here, because its text stops at the
  // first zero byte and would hold only f0 d2.
  engine.On(Export::kSpeakText, [&](const testing::EngineCallRecord& call) -> Word {
    const auto* text = reinterpret_cast<const unsigned char*>(call.args.at(0));
    // Reads six bytes, the five decoded ones and the terminating zero.
    seen.assign(text, text + sizeof expected + 1);
    return 0;
  });
  HandleMessage(Parse(R"({"proc":"speakText","text":"8NIA\r\n/wo=","index":3})"), callback_,
                engine.Function());
  std::vector<unsigned char> want(std::begin(expected), std::end(expected));
  want.push_back(0);
  EXPECT_EQ(seen, want);
}

TEST_F(DispatcherTest, EmptyTextPassesASingleZeroByte) {
  // Starts as a nonzero character, so the final check fails if the hook never ran.
  char first = 'x';
  RecordingEngine engine;
  engine.On(Export::kSpeakText, [&](const testing::EngineCallRecord& call) -> Word {
    first = *reinterpret_cast<const char*>(call.args.at(0));
    return 0;
  });
  HandleMessage(Parse(R"({"proc":"speakText","text":"","index":0})"), callback_, engine.Function());
  EXPECT_EQ(engine.Calls().size(), 1u);
  EXPECT_EQ(first, '\0');
}

// Silence is set by hand first, so that the 0 returned by the last ProcessAudio call proves that
// cancel cleared it.
TEST_F(DispatcherTest, CancelClearsSilenceAndSendsIndexMinusTwo) {
  callback_.SetSilence(true);
  EXPECT_EQ(CallsFor(R"({"proc":"cancel"})"), std::vector<std::string>{});
  EXPECT_EQ(writer_.Messages(), std::vector<std::string>{IndexLine(-2)});
  const unsigned char chunk[] = {1};
  EXPECT_EQ(callback_.ProcessAudio(chunk, 1), 0);
}

TEST_F(DispatcherTest, CancelWithNothingPendingSendsOneIndexAndLeavesSilenceOff) {
  EXPECT_EQ(CallsFor(R"({"proc":"cancel","extra":1})"), std::vector<std::string>{});
  EXPECT_EQ(writer_.Messages(), std::vector<std::string>{IndexLine(-2)});
  // A null chunk of length zero is a probe without side effects: it sends and prints nothing, and
  // its result still tells whether silence is on.
  EXPECT_EQ(callback_.ProcessAudio(nullptr, 0), 0);  // 1 would mean silenced
}

// The invalid base64 and the null message are skipped without stopping the loop, and cancel leaves
// the commands queued behind it in place, so set_voice still runs.
TEST_F(DispatcherTest, MsgHandlerExecutesInOrderUntilClosedAndEmpty) {
  MessageQueue queue;
  RecordingEngine engine;
  queue.Put(Parse(R"({"proc":"set_rate","rate":1})"));
  queue.Put(Parse(R"({"proc":"speakText","text":"not base64","index":1})"));
  queue.Put(Parse("null"));
  queue.Put(Parse(R"({"proc":"cancel"})"));
  queue.Put(Parse(R"({"proc":"set_voice","voice":2})"));
  std::thread dispatcher([&] { MsgHandler(queue, callback_, engine.Function()); });
  // Put while the dispatcher may already be running. Close follows at once and must not discard
  // what is still queued, or this last speakText would be lost; the join returns only because
  // MsgHandler ends once the queue is closed and empty.
  queue.Put(Parse(R"({"proc":"speakText","text":"QQ==","index":4})"));
  queue.Close();
  dispatcher.join();
  EXPECT_EQ(engine.Described(),
            (std::vector<std::string>{"set_rate(1)", "set_voice(2)", "speakText(\"A\", 4)"}));
  EXPECT_EQ(writer_.Messages(), std::vector<std::string>{IndexLine(-2)});
}

// The unused member holds 16000 arrays inside one another. Decoding the message, running it and
// destroying it must all cope with that depth, and the rate beside it must still arrive.
TEST_F(DispatcherTest, DeeplyNestedMemberIsHarmless) {
  std::string command = R"({"proc":"set_rate","rate":3,"deep":)";
  command.append(16000, '[');
  command.append(16000, ']');
  command += '}';
  EXPECT_EQ(CallsFor(command), std::vector<std::string>{"set_rate(3)"});
}

}  // namespace
}  // namespace brivox_trel
