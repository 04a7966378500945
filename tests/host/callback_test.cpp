/*
 * Drives the callback object through a fake pipe writer and a fake printer, and checks the exact
 * JSON lines, the printed errors and the return codes. Audio, index and done callbacks turn into
 * one line each, which passes through the output pipe to the recording writer; a failed write goes
 * to the printer instead. ProcessAudio returns 1 when silence is on and 0 otherwise, even if the
 * chunk was invalid or the write failed. The fixture tests run on one thread. The later ones use
 * latches and an event log to hold a write open while another thread closes the pipe or sets
 * silence, or let several threads race freely.
 */
#include "callback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "base64.h"
#include "host_fakes.h"

namespace brivox_trel {
namespace {

using testing::AudioLine;
using testing::EventLog;
using testing::IndexLine;
using testing::kDoneLine;
using testing::Latch;
using testing::RecordingPrinter;
using testing::RecordingWriter;

constexpr char kInvalidChunkLine[] = "Audio callback with an invalid chunk";

// Declaration order matters here: out_ takes functions that point back into writer_ and printer_,
// and callback_ is built on out_, so each must be constructed after what it uses and destroyed
// before it.
class CallbackTest : public ::testing::Test {
 protected:
  RecordingWriter writer_;
  RecordingPrinter printer_;
  OutputPipe out_{writer_.Function(), printer_.Function()};
  Callback callback_{out_};
};

// The length alone decides how much of the array is sent. Six bytes fill two groups of three and
// need no padding, eight leave a group of two and end in one "=", and the single zero byte at
// offset 6 becomes "AA==".
TEST_F(CallbackTest, AudioChunkGoesOutAsOneBase64Line) {
  const unsigned char chunk[] = {'f', 'o', 'o', 'b', 'a', 'r', 0x00, 0xff};
  EXPECT_EQ(callback_.ProcessAudio(chunk, 6), 0);
  EXPECT_EQ(callback_.ProcessAudio(chunk, 8), 0);
  EXPECT_EQ(callback_.ProcessAudio(chunk + 6, 1), 0);
  EXPECT_EQ(writer_.Messages(), (std::vector<std::string>{
                                    "{\"data\":\"Zm9vYmFy\",\"type\":\"audio\"}\n",
                                    "{\"data\":\"Zm9vYmFyAP8=\",\"type\":\"audio\"}\n",
                                    "{\"data\":\"AA==\",\"type\":\"audio\"}\n",
                                }));
  EXPECT_TRUE(printer_.Lines().empty());
}

// 70000 bytes make 23334 groups of four characters, so the base64 text is 93336 characters long.
// The fake writer stores one message per write, so a line sent in pieces would show up as several
// messages.
TEST_F(CallbackTest, LargeChunkIsOneWrite) {
  const std::vector<unsigned char> chunk(70000, 0x41);
  EXPECT_EQ(callback_.ProcessAudio(chunk.data(), static_cast<std::int32_t>(chunk.size())), 0);
  std::string expected;
  AppendBase64(expected, chunk.data(), chunk.size());
  EXPECT_EQ(writer_.Messages(), std::vector<std::string>{AudioLine(expected)});
}

TEST_F(CallbackTest, EmptyChunkAtAnAddressSendsEmptyData) {
  const unsigned char chunk[1] = {0};
  EXPECT_EQ(callback_.ProcessAudio(chunk, 0), 0);
  EXPECT_EQ(writer_.Messages(), std::vector<std::string>{"{\"data\":\"\",\"type\":\"audio\"}\n"});
}

// Unlike an empty chunk at a real address, which sends a line with empty data, a null address with
// length zero is silently accepted: no line and no error.
TEST_F(CallbackTest, NullChunkOfLengthZeroSendsNothing) {
  EXPECT_EQ(callback_.ProcessAudio(nullptr, 0), 0);
  EXPECT_TRUE(writer_.Messages().empty());
  EXPECT_TRUE(printer_.Lines().empty());
}

TEST_F(CallbackTest, InvalidChunkIsReportedAndNeverRead) {
  // Addresses that must not be read: a null one, and a one-byte buffer
  // whose negative length would read far outside it.
  const unsigned char byte = 0;
  EXPECT_EQ(callback_.ProcessAudio(nullptr, 5), 0);
  EXPECT_EQ(callback_.ProcessAudio(nullptr, -1), 0);
  EXPECT_EQ(callback_.ProcessAudio(&byte, -1), 0);
  // The smallest int32 has no positive counterpart, so a check that negated the length first would
  // overflow on it.
  EXPECT_EQ(callback_.ProcessAudio(&byte, std::numeric_limits<std::int32_t>::min()), 0);
  EXPECT_TRUE(writer_.Messages().empty());
  EXPECT_EQ(printer_.Lines(), std::vector<std::string>(4, kInvalidChunkLine));
}

// Silence is tested before the chunk is looked at: the null chunk with length -4 returns 1 and
// prints nothing, though it would be reported as invalid otherwise. Index and done lines still go
// out, so their order relative to the surviving audio is checked too.
TEST_F(CallbackTest, SilenceDropsAudioButNotIndexOrDone) {
  const unsigned char chunk[] = {1, 2, 3};
  callback_.SetSilence(true);
  EXPECT_EQ(callback_.ProcessAudio(chunk, 3), 1);
  EXPECT_EQ(callback_.ProcessAudio(chunk, 0), 1);
  EXPECT_EQ(callback_.ProcessAudio(nullptr, 0), 1);
  EXPECT_EQ(callback_.ProcessAudio(nullptr, -4), 1);
  EXPECT_EQ(callback_.OnIndex(9), 0);
  EXPECT_EQ(callback_.DoneAudio(), 0);
  callback_.SetSilence(false);
  EXPECT_EQ(callback_.ProcessAudio(chunk, 3), 0);
  EXPECT_EQ(writer_.Messages(),
            (std::vector<std::string>{IndexLine(9), kDoneLine, AudioLine("AQID")}));
  EXPECT_TRUE(printer_.Lines().empty());
}

// Were silence counted, two sets and one clear would leave it at one and the chunk would return 1.
TEST_F(CallbackTest, SilenceIsAFlagNotACount) {
  const unsigned char chunk[] = {1};
  callback_.SetSilence(true);
  callback_.SetSilence(true);
  callback_.SetSilence(false);
  EXPECT_EQ(callback_.ProcessAudio(chunk, 1), 0);
}

struct IndexCase {
  std::int32_t index;
  const char* line;
};

// The number travels as a JSON string, not as a JSON number. The two int32 limits are included
// because the smallest one cannot be formatted by negating it in 32 bits.
TEST_F(CallbackTest, IndexIsWrittenInDecimal) {
  const IndexCase cases[] = {
      {0, "{\"data\":\"0\",\"type\":\"index\"}\n"},
      {7, "{\"data\":\"7\",\"type\":\"index\"}\n"},
      {100, "{\"data\":\"100\",\"type\":\"index\"}\n"},
      {-2, "{\"data\":\"-2\",\"type\":\"index\"}\n"},
      {2147483647, "{\"data\":\"2147483647\",\"type\":\"index\"}\n"},
      {std::numeric_limits<std::int32_t>::min(), "{\"data\":\"-2147483648\",\"type\":\"index\"}\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(callback_.OnIndex(c.index), 0);
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // written.
    ASSERT_FALSE(writer_.Messages().empty());
    EXPECT_EQ(writer_.Messages().back(), c.line);
  }
}

TEST_F(CallbackTest, DoneHasEmptyData) {
  EXPECT_EQ(callback_.DoneAudio(), 0);
  EXPECT_EQ(writer_.Messages(), std::vector<std::string>{"{\"data\":\"\",\"type\":\"done\"}\n"});
}

TEST_F(CallbackTest, MessagesPutDataFirstAndTypeSecond) {
  callback_.OnIndex(7);
  EXPECT_EQ(writer_.Messages(), std::vector<std::string>{"{\"data\":\"7\",\"type\":\"index\"}\n"});
}

// The error text reaches the printer unchanged, once per failed write, and the callbacks still
// return 0, so the caller does not learn of the failure from the result.
TEST_F(CallbackTest, FailedWriteIsPrintedAndTheCallbackResultStands) {
  writer_.FailWith("The pipe is being closed.");
  const unsigned char chunk[] = {1, 2, 3};
  EXPECT_EQ(callback_.ProcessAudio(chunk, 3), 0);
  EXPECT_EQ(callback_.OnIndex(1), 0);
  EXPECT_EQ(callback_.DoneAudio(), 0);
  EXPECT_TRUE(writer_.Messages().empty());
  EXPECT_EQ(printer_.Lines(), std::vector<std::string>(3, "The pipe is being closed."));
}

TEST_F(CallbackTest, NothingIsWrittenAfterTheOutputPipeIsClosed) {
  EXPECT_EQ(callback_.OnIndex(1), 0);
  int closes = 0;
  out_.Close([&] { ++closes; });
  // A second Close must not run its function, or the handle would be closed twice.
  out_.Close([&] { ++closes; });
  EXPECT_EQ(closes, 1);
  const unsigned char chunk[] = {1, 2, 3};
  EXPECT_EQ(callback_.ProcessAudio(chunk, 3), 0);
  EXPECT_EQ(callback_.OnIndex(2), 0);
  EXPECT_EQ(callback_.DoneAudio(), 0);
  callback_.SetSilence(true);
  // Silence does not depend on the pipe being open: the result is 1 again, while the callbacks
  // before it returned 0 with their lines dropped and nothing printed.
  EXPECT_EQ(callback_.ProcessAudio(chunk, 3), 1);
  EXPECT_EQ(writer_.Messages(), std::vector<std::string>{IndexLine(1)});
  EXPECT_TRUE(printer_.Lines().empty());
}

// The concurrency tests below are written for ThreadSanitizer: the fake pipe
// handle is a plain variable, so a write that overlapped its close would be
// reported as a data race.

TEST(OutputPipe, CloseWaitsForTheWriteInFlight) {
  // The two latches pin the interleaving: "writing" tells the test that the write is inside the
  // pipe, and "finish_write" keeps it there until the closer has started.
  EventLog log;
  Latch writing;
  Latch finish_write;
  bool handle_open = true;
  RecordingPrinter printer;
  OutputPipe out(
      [&](std::string_view line) -> Status {
        EXPECT_TRUE(handle_open);
        log.Add("write begins");
        writing.Open();
        EXPECT_TRUE(finish_write.Wait());
        log.Add("write ends: " + std::string(line));
        return Ok();
      },
      printer.Function());

  std::thread writer([&] { out.Write("line"); });
  ASSERT_TRUE(writing.Wait());
  std::thread closer([&] {
    log.Add("close called");
    out.Close([&] {
      handle_open = false;
      log.Add("handle closed");
    });
  });
  ASSERT_TRUE(log.WaitFor("close called"));
  // Give the closer a moment to reach the gate; the order below holds either way.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  finish_write.Open();
  writer.join();
  closer.join();
  // A write after the close must not reach the writer function at all; otherwise a second "write
  // begins" would appear in the log and the handle check would fail.
  out.Write("late");
  EXPECT_EQ(log.Events(), (std::vector<std::string>{"write begins", "close called",
                                                    "write ends: line", "handle closed"}));
}

TEST(CallbackConcurrency, SetSilenceWaitsUntilTheChunkBeingWrittenIsComplete) {
  EventLog log;
  Latch writing;
  Latch finish_write;
  RecordingPrinter printer;
  OutputPipe out(
      [&](std::string_view line) -> Status {
        writing.Open();
        EXPECT_TRUE(finish_write.Wait());
        log.Add("written: " + std::string(line));
        return Ok();
      },
      printer.Function());
  Callback callback(out);

  const unsigned char chunk[] = {'a', 'b', 'c'};
  // Starts at -1, which ProcessAudio does not return in these tests, so a result that was never
  // stored cannot pass for 0.
  std::atomic<int> result{-1};
  std::thread engine([&] { result = callback.ProcessAudio(chunk, 3); });
  ASSERT_TRUE(writing.Wait());
  std::thread reader([&] {
    // Logged before the call because SetSilence is expected to block. "silenced" may only follow
    // once the held write has logged its line.
    log.Add("cancel read");
    callback.SetSilence(true);
    log.Add("silenced");
  });
  ASSERT_TRUE(log.WaitFor("cancel read"));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  finish_write.Open();
  engine.join();
  reader.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(log.Events(),
            (std::vector<std::string>{"cancel read", "written: " + AudioLine("YWJj"), "silenced"}));
  // finish_write stays open once opened, so a chunk that wrongly got through would fail this check
  // rather than hang in the writer.
  EXPECT_EQ(callback.ProcessAudio(chunk, 3), 1);
}

TEST(CallbackConcurrency, NoAudioAfterSetSilenceReturnsAndNoChunkIsCut) {
  RecordingWriter writer;
  RecordingPrinter printer;
  OutputPipe out(writer.Function(), printer.Function());
  Callback callback(out);

  std::vector<unsigned char> chunk(999);
  // The values wrap at 256, for example index 37 gives 259 and is stored as 3. The varied bytes
  // make a cut or shifted chunk differ from the expected line.
  for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<unsigned char>(i * 7);
  std::string encoded;
  AppendBase64(encoded, chunk.data(), chunk.size());
  const std::string line = AudioLine(encoded);

  constexpr int kThreads = 3;
  constexpr int kChunksAfterSilence = 200;
  std::atomic<int> sent{0};
  std::atomic<bool> silenced{false};
  std::atomic<int> sent_after_silence{0};
  Latch some_sent;
  std::vector<std::thread> engine_threads;
  for (int t = 0; t < kThreads; ++t) {
    engine_threads.emplace_back([&] {
      int after = 0;
      while (after < kChunksAfterSilence) {
        // The flag has to be read before the call. If it is true, SetSilence had already returned
        // when the call began, so the result must be 1; read afterwards, it would also blame calls
        // that began earlier and were rightly sent.
        const bool was_silenced = silenced.load();
        const int result =
            callback.ProcessAudio(chunk.data(), static_cast<std::int32_t>(chunk.size()));
        if (result == 0) {
          ++sent;
          some_sent.Open();
          if (was_silenced) ++sent_after_silence;
        }
        if (was_silenced) ++after;
      }
    });
  }
  // Without this wait, silence could come before the first chunk and the test would pass with
  // nothing written.
  ASSERT_TRUE(some_sent.Wait());
  callback.SetSilence(true);
  // Taken after SetSilence returned, when no chunk may still be on its way, so the count must be
  // the same once the threads have ended. By then each thread has made 200 calls that started
  // after silence.
  const std::size_t written_at_silence = writer.Count();
  silenced = true;
  for (auto& thread : engine_threads) thread.join();

  EXPECT_EQ(sent_after_silence, 0);
  EXPECT_EQ(writer.Count(), written_at_silence);
  const auto messages = writer.Messages();
  // Ties the results to the output: each call that returned 0 must have left exactly one line.
  EXPECT_EQ(messages.size(), static_cast<std::size_t>(sent.load()));
  for (const auto& message : messages) ASSERT_EQ(message, line);
}

TEST(CallbackConcurrency, CallbacksFromManyThreadsEachGoOutWhole) {
  RecordingWriter writer;
  RecordingPrinter printer;
  OutputPipe out(writer.Function(), printer.Function());
  Callback callback(out);

  constexpr int kThreads = 4;
  constexpr int kRounds = 300;
  const std::vector<unsigned char> chunk(300, 0x5a);
  std::string encoded;
  AppendBase64(encoded, chunk.data(), chunk.size());

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is copied because the loop goes on changing t while the threads run.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        callback.ProcessAudio(chunk.data(), static_cast<std::int32_t>(chunk.size()));
        callback.OnIndex(t);
        callback.DoneAudio();
      }
    });
  }
  // A cancel fast path and the dispatcher's clear, racing the callbacks.
  for (int i = 0; i < kRounds; ++i) {
    callback.SetSilence(true);
    callback.SetSilence(false);
  }
  for (auto& thread : threads) thread.join();

  int audio = 0;
  int done = 0;
  std::vector<int> index(kThreads, 0);
  for (const auto& message : writer.Messages()) {
    if (message == AudioLine(encoded)) {
      ++audio;
    } else if (message == kDoneLine) {
      ++done;
    } else {
      bool matched = false;
      for (int t = 0; t < kThreads; ++t) {
        if (message == IndexLine(t)) {
          ++index[t];
          matched = true;
        }
      }
      // A line torn or mixed with another matches none of the expected forms and ends the test
      // here, showing its text.
      ASSERT_TRUE(matched) << message;
    }
  }
  EXPECT_LE(audio, kThreads * kRounds);
  EXPECT_EQ(done, kThreads * kRounds);
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(index[t], kRounds);
}

}  // namespace
}  // namespace brivox_trel
