/*
 * Feeds RunReaderLoop scripted pipe reads and checks what comes out: the messages left in the
 * queue, the lines printed and whether the callback turns audio away. Most tests go through Run,
 * which lets the loop finish on the test's own thread and then drains the queue. The last test
 * needs a second thread, because there the loop blocks on a full queue until the test takes a
 * message. GoogleTest builds a new fixture for each test, so silence and printed lines don't carry
 * over.
 */
#include "reader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host_fakes.h"

namespace brivox_trel {
namespace {

using testing::ScriptedPipe;

// Takes the expected text from the decoder itself, so the tests don't depend on its exact wording.
// Input that decodes after all fails the test and gives an empty string.
std::string DecodeErrorOf(std::string_view bytes) {
  const Result<Message> result = DecodeMessage(bytes);
  EXPECT_FALSE(result) << bytes;
  return result ? std::string() : result.Failure().text;
}

class ReaderTest : public ::testing::Test {
 protected:
  // Runs the loop over the script and returns what it queued.
  std::vector<Message> Run(std::vector<ScriptedPipe::Step> steps) {
    ScriptedPipe pipe(std::move(steps));
    // Runs on this thread with nobody taking messages, so a script must not queue more than
    // MessageQueue::kCapacity of them or the loop would wait forever.
    RunReaderLoop(pipe.Function(), queue_, callback_, printer_.Function());
    // The drain below ends only when Take comes back empty, so the queue is closed first.
    queue_.Close();
    std::vector<Message> queued;
    while (auto message = queue_.Take()) queued.push_back(std::move(*message));
    return queued;
  }

  // Probes with a chunk of no bytes; a result of 1 means audio is being dropped.
  bool Silenced() { return callback_.ProcessAudio(nullptr, 0) == 1; }

  MessageQueue queue_;
  testing::RecordingWriter writer_;
  testing::RecordingPrinter printer_;
  // Members are built in declaration order: the pipe needs the writer and printer above it, and
  // the callback needs the pipe.
  OutputPipe out_{writer_.Function(), printer_.Function()};
  Callback callback_{out_};
};

TEST_F(ReaderTest, QueuesEachDecodedMessageUntilThePipeFails) {
  const auto queued = Run({
      ScriptedPipe::MessageStep(R"({"proc":"set_rate","rate":5})"),
      ScriptedPipe::MessageStep("null"),
      ScriptedPipe::MessageStep(R"({"proc":"speakText","text":"QQ==","index":1})"),
      ScriptedPipe::FailureStep("The pipe has been ended."),
      ScriptedPipe::MessageStep(R"({"proc":"never read"})"),
  });
  // The failure ends the loop, so the fifth step is never queued. A bare JSON null does count as a
  // message.
  ASSERT_EQ(queued.size(), 3u);
  EXPECT_EQ(queued[0].at("rate"), 5);
  EXPECT_TRUE(queued[1].is_null());
  EXPECT_EQ(queued[2].at("proc"), "speakText");
  EXPECT_EQ(printer_.Lines(), std::vector<std::string>{"The pipe has been ended."});
  EXPECT_FALSE(Silenced());
}

TEST_F(ReaderTest, DecodeErrorsArePrintedAndReadingGoesOn) {
  const std::string two_objects = R"({"proc":"cancel"}{"proc":"cancel"})";
  // The NUL is added as a char, since a string built from a plain literal would stop before it.
  const std::string cancel_then_nul = std::string(R"({"proc":"cancel"})") + '\0';
  const auto queued = Run({
      ScriptedPipe::MessageStep(""),
      ScriptedPipe::MessageStep(two_objects),
      ScriptedPipe::MessageStep("[1]"),
      ScriptedPipe::MessageStep("\"text\""),
      ScriptedPipe::MessageStep("12"),
      ScriptedPipe::MessageStep("true"),
      ScriptedPipe::MessageStep(std::string("\0\xff\xfe{", 4)),
      ScriptedPipe::MessageStep(cancel_then_nul),
      ScriptedPipe::MessageStep(R"({"proc":"set_voice","voice":1})"),
  });
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].at("voice"), 1);
  // No cancel that failed to decode ran its fast path.
  EXPECT_FALSE(Silenced());
  // Eight of the nine messages fail, one line each in script order; the last line comes from the
  // pipe when the script runs out.
  EXPECT_EQ(printer_.Lines(), (std::vector<std::string>{
                                  DecodeErrorOf(""),
                                  DecodeErrorOf(two_objects),
                                  "message is not a JSON object",
                                  "message is not a JSON object",
                                  "message is not a JSON object",
                                  "message is not a JSON object",
                                  DecodeErrorOf(std::string("\0\xff\xfe{", 4)),
                                  "message has a NUL byte after its JSON value",
                                  ScriptedPipe::kClosedText,
                              }));
}

std::string PaddedCommand(std::size_t size) {
  std::string command = R"({"proc":"set_rate","rate":5})";
  // The spaces go before the closing brace, so the JSON stays valid and the brace is the last
  // byte. The command has 28 bytes: a size of 30 inserts 2 spaces, while a size below 28 would
  // wrap around.
  command.insert(command.size() - 1, size - command.size(), ' ');
  return command;
}

TEST_F(ReaderTest, CommandFillingTheWholeBufferIsExecuted) {
  const auto queued = Run({ScriptedPipe::MessageStep(PaddedCommand(kReadBufferSize))});
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].at("rate"), 5);
  EXPECT_EQ(printer_.Lines(), std::vector<std::string>{ScriptedPipe::kClosedText});
}

// The first read fills the buffer and is dropped; the brace left over is then decoded as a message
// of its own and fails. The next command is unaffected.
TEST_F(ReaderTest, CommandOneByteTooLongIsDroppedWithTwoErrorLines) {
  const auto queued = Run({
      ScriptedPipe::MessageStep(PaddedCommand(kReadBufferSize + 1)),
      ScriptedPipe::MessageStep(R"({"proc":"set_voice","voice":1})"),
  });
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].at("voice"), 1);
  EXPECT_EQ(printer_.Lines(), (std::vector<std::string>{
                                  ScriptedPipe::kMoreDataText,
                                  DecodeErrorOf("}"),
                                  ScriptedPipe::kClosedText,
                              }));
}

TEST_F(ReaderTest, LongMessageDropsEachFullBuffer) {
  const auto queued =
      Run({ScriptedPipe::MessageStep(std::string(3 * kReadBufferSize, ' ') + "null")});
  ASSERT_EQ(queued.size(), 1u);  // the last part alone decodes
  EXPECT_TRUE(queued[0].is_null());
  EXPECT_EQ(printer_.Lines(),
            (std::vector<std::string>{ScriptedPipe::kMoreDataText, ScriptedPipe::kMoreDataText,
                                      ScriptedPipe::kMoreDataText, ScriptedPipe::kClosedText}));
}

TEST_F(ReaderTest, DeepNestingInAWholeBufferIsQueuedOrRejected) {
  std::string in_object = "{\"a\":";
  // The wrapper takes 6 bytes, 5 in front and the closing brace. A buffer of 100 would give a
  // depth of 47, and 5 + 94 + 1 fills it exactly.
  const std::size_t depth = (kReadBufferSize - in_object.size() - 1) / 2;
  in_object.append(depth, '[');
  in_object.append(depth, ']');
  in_object += '}';
  std::string bare(kReadBufferSize / 2, '[');
  bare.append(kReadBufferSize / 2, ']');
  const auto queued = Run({ScriptedPipe::MessageStep(in_object), ScriptedPipe::MessageStep(bare)});
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_TRUE(queued[0].contains("a"));
  EXPECT_EQ(printer_.Lines(),
            (std::vector<std::string>{"message is not a JSON object", ScriptedPipe::kClosedText}));
}

TEST_F(ReaderTest, CancelSilencesAudioAsSoonAsItIsRead) {
  // Starts as true so that the test fails if the step's hook never runs.
  bool silenced_before_cancel = true;
  const auto queued = Run({
      ScriptedPipe::MessageStep(R"({"proc":"set_rate","rate":5})"),
      ScriptedPipe::MessageStep(R"({"proc":"cancel"})",
                                [&] { silenced_before_cancel = Silenced(); }),
  });
  EXPECT_FALSE(silenced_before_cancel);
  EXPECT_TRUE(Silenced());
  // The fast path doesn't replace queueing: the cancel still arrives in its turn.
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[1].at("proc"), "cancel");
}

// Only the exact lowercase string under "proc" counts, not another case, an array holding it or a
// key of that name.
TEST_F(ReaderTest, OtherSpellingsOfCancelDoNotSilence) {
  Run({
      ScriptedPipe::MessageStep(R"({"proc":"Cancel"})"),
      ScriptedPipe::MessageStep(R"({"proc":"CANCEL"})"),
      ScriptedPipe::MessageStep(R"({"proc":["cancel"]})"),
      ScriptedPipe::MessageStep(R"({"cancel":true})"),
  });
  EXPECT_FALSE(Silenced());
}

TEST_F(ReaderTest, CancelSilencesEvenWhileWaitingForRoomInAFullQueue) {
  // With every place taken, the reader's own Put has to wait.
  for (std::size_t i = 0; i < MessageQueue::kCapacity; ++i) queue_.Put(Message{{"n", i}});
  ScriptedPipe pipe({ScriptedPipe::MessageStep(R"({"proc":"cancel"})")});
  std::atomic<bool> done{false};
  std::thread reader([&] {
    RunReaderLoop(pipe.Function(), queue_, callback_, printer_.Function());
    done = true;
  });
  // The reader holds the cancel and waits for a place; audio is off already.
  const auto deadline = std::chrono::steady_clock::now() + testing::kGuard;
  while (!Silenced() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_TRUE(Silenced());
  // One read and no return show that the loop is held at the queue and hasn't gone on to the next
  // read.
  EXPECT_EQ(pipe.Reads(), 1);
  EXPECT_FALSE(done);

  std::vector<Message> taken;
  // Frees the one place the cancel needs. Without it the reader would never finish and the join
  // would hang.
  taken.push_back(*queue_.Take());
  reader.join();
  queue_.Close();
  while (auto message = queue_.Take()) taken.push_back(std::move(*message));
  // The full queue plus the cancel: nothing was lost, and the cancel didn't overtake older
  // messages.
  ASSERT_EQ(taken.size(), MessageQueue::kCapacity + 1);
  EXPECT_EQ(taken[0].at("n"), 0);
  EXPECT_TRUE(IsCancel(taken.back()));
  // The second read finds the script at its end, which is what stops the loop.
  EXPECT_EQ(pipe.Reads(), 2);
}

}  // namespace
}  // namespace brivox_trel
