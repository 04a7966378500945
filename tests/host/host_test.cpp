/*
 * Runs the whole host in memory and checks the exact order of what it does. FakePlatform turns its
 * members into the function table that RunHost takes, and one shared EventLog lets a test compare
 * a complete run with a single list. Client input is a script handed to the constructor, while
 * hooks installed with On play the engine and call back through Bound(). The host reads input and
 * drives the engine on different threads, so tests that need a fixed interleaving hold one side
 * with a Latch or a log wait until the other has caught up. Hooks and failure texts are set before
 * RunHostWithRecord, and results are read after it returns.
 */
#include "host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "host_fakes.h"

namespace brivox_trel {
namespace {

using testing::AudioLine;
using testing::EngineCallRecord;
using testing::EventLog;
using testing::IndexLine;
using testing::kDoneLine;
using testing::Latch;
using testing::RecordingEngine;
using testing::RecordingPrinter;
using testing::RecordingWriter;
using testing::ScriptedPipe;

// The program keeps its record until the process ends; a test keeps it for
// one run.
int RunHostWithRecord(const HostPlatform& platform) {
  // The record is destroyed when this returns, so Bound() may be used only by hooks that run
  // during RunHost. An engine thread that calls back must be joined before then.
  CallbackRecord record(platform);
  return RunHost(platform, record);
}

// These numbers are only handed on to the engine's set_callbacks, and the log shows them in
// decimal: 0x1001 becomes 4097. The hooks reach the callbacks through Bound() instead.
constexpr Word kAudioAddress = 0x1001;
constexpr Word kIndexAddress = 0x1002;
constexpr Word kDoneAddress = 0x1003;

// The host prints this text once a script has no steps left, so a fake built with an empty script
// logs it right after the wait for the client.
constexpr std::string_view kEnded = ScriptedPipe::kClosedText;

std::string Printed(std::string_view line) { return "print:" + std::string(line); }

// A platform whose every step is logged, in the order taken, in one
// sequence with the engine calls, the printed lines and the written messages.
class FakePlatform {
 public:
  explicit FakePlatform(std::vector<ScriptedPipe::Step> script) : pipe_(std::move(script)) {}

  // The lambdas capture this, so the fake must stay in place and outlive the returned platform.
  // The failure texts are read when a step runs, not while the table is built.
  HostPlatform Build() {
    HostPlatform platform;
    platform.engine = engine.Function();
    platform.bind_callbacks = [this](Callback& callback) {
      log.Add("bind_callbacks");
      callback_ = &callback;
      return std::array<Word, 3>{kAudioAddress, kIndexAddress, kDoneAddress};
    };
    platform.create_input_pipe = [this] { return Step("create_input_pipe", input_failure); };
    platform.create_output_pipe = [this] {
      // The flag follows the result of the step, so a write after a failed creation trips the
      // check in write_output just as a write after the close does.
      Status created = Step("create_output_pipe", output_failure);
      output_open_ = created.Succeeded();
      return created;
    };
    platform.wait_for_client = [this] { return Step("wait_for_client", wait_failure); };
    platform.read_input = pipe_.Function();
    platform.write_output = [this, write = writer.Function()](std::string_view bytes) {
      // A write after the close would use a handle that no longer exists.
      EXPECT_TRUE(output_open_) << bytes;
      return write(bytes);
    };
    platform.disconnect_input = [this] { log.Add("disconnect_input"); };
    // Nothing here guards the flag, so the host itself has to order its writes and its close
    // across threads.
    platform.close_output = [this] {
      output_open_ = false;
      log.Add("close_output");
    };
    platform.close_input = [this] { log.Add("close_input"); };
    platform.print = printer.Function();
    return platform;
  }

  // The record the host bound, for engine hooks that call back.
  Callback& Bound() { return *callback_; }

  // The system's text for a step that is to fail.
  std::optional<std::string> input_failure;
  std::optional<std::string> output_failure;
  std::optional<std::string> wait_failure;

  // Declared before the engine, printer and writer because they take its address; members are
  // built in this order and destroyed in reverse, so the log outlives all three.
  EventLog log;
  RecordingEngine engine{&log};
  RecordingPrinter printer{&log};
  RecordingWriter writer{&log};

 private:
  // Logs the name before looking at the failure, so a failing step still appears in the log, ahead
  // of the line printed about it.
  Status Step(const char* name, const std::optional<std::string>& failure) {
    log.Add(name);
    if (failure) return Error{*failure};
    return Ok();
  }

  ScriptedPipe pipe_;
  // Null until bind_callbacks runs. That comes before the engine's set_callbacks, so a hook on
  // that export is the earliest engine hook that may use Bound().
  Callback* callback_ = nullptr;
  bool output_open_ = false;  // plain on purpose: ThreadSanitizer checks the gate
};

// Takes the first list by value so that temporaries can be nested: Concat(StartUp(), Concat({x},
// Shutdown())) gives the start, then x, then the shutdown.
std::vector<std::string> Concat(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Everything up to and including the wait for the client.
std::vector<std::string> StartUp() {
  // The order is part of the contract: the engine is ready before any pipe exists, both pipes
  // exist before the engine learns the callbacks, and the started line is out before the host
  // blocks waiting for a client.
  return {
      "engine:initialize()",
      "create_input_pipe",
      "create_output_pipe",
      "bind_callbacks",
      "engine:set_callbacks(" + std::to_string(kAudioAddress) + ", " +
          std::to_string(kIndexAddress) + ", " + std::to_string(kDoneAddress) + ")",
      std::string("print:") + kStartedLine,
      "wait_for_client",
  };
}

// The shutdown after the reader loop has ended.
std::vector<std::string> Shutdown() {
  // The output pipe closes before the engine terminates, so callbacks made during terminate find
  // it closed. Runs that never got a client have no disconnect_input and spell out their own
  // ending.
  return {"disconnect_input", "close_output", "close_input", "engine:terminate()"};
}

// Keeps the events that start with the prefix and cuts it off: with "engine:", the event
// "engine:terminate()" becomes "terminate()". An event shorter than the prefix simply does not
// match.
std::vector<std::string> Only(const std::vector<std::string>& events, const std::string& prefix) {
  std::vector<std::string> kept;
  for (const auto& event : events) {
    if (event.compare(0, prefix.size(), prefix) == 0) kept.push_back(event.substr(prefix.size()));
  }
  return kept;
}

// Zero from initialize means failure. No pipe is created and terminate is not called, since there
// is no initialized engine to end; the host still returns 0.
TEST(RunHost, EngineInitializationFailureEndsAtOnce) {
  FakePlatform fake({});
  fake.engine.On(Export::kInitialize, [](const EngineCallRecord&) -> Word { return 0; });
  EXPECT_EQ(RunHostWithRecord(fake.Build()), 0);
  EXPECT_EQ(fake.log.Events(), (std::vector<std::string>{"engine:initialize()",
                                                         "print:Engine initialization failure"}));
}

// 0x80000000 has only its top bit set and would be negative as a signed 32-bit number, so a host
// that tested for a signed result above zero would fail here.
TEST(RunHost, AnyNonZeroInitializeResultMeansReady) {
  FakePlatform fake({});
  fake.engine.On(Export::kInitialize, [](const EngineCallRecord&) -> Word { return 0x80000000u; });
  EXPECT_EQ(RunHostWithRecord(fake.Build()), 0);
  EXPECT_EQ(fake.log.Events(), Concat(StartUp(), Concat({Printed(kEnded)}, Shutdown())));
}

// Nothing has been opened yet, so the engine is the only thing to undo and no close step appears.
TEST(RunHost, InputPipeFailureTerminates) {
  FakePlatform fake({});
  fake.input_failure = "All pipe instances are busy.";
  EXPECT_EQ(RunHostWithRecord(fake.Build()), 0);
  EXPECT_EQ(fake.log.Events(),
            (std::vector<std::string>{"engine:initialize()", "create_input_pipe",
                                      "print:Input pipe failure: All pipe instances are busy.",
                                      "engine:terminate()"}));
}

// Only what was opened is undone: the input pipe is closed, the output pipe that never came to be
// is not, and the engine goes last.
TEST(RunHost, OutputPipeFailureClosesTheInputPipeAndTerminates) {
  FakePlatform fake({});
  fake.output_failure = "Access is denied.";
  EXPECT_EQ(RunHostWithRecord(fake.Build()), 0);
  EXPECT_EQ(fake.log.Events(), (std::vector<std::string>{
                                   "engine:initialize()", "create_input_pipe", "create_output_pipe",
                                   "print:Output pipe failure: Access is denied.", "close_input",
                                   "engine:terminate()"}));
}

// The scripted set_rate must stay unread, which shows as no engine:set_rate in the log. With no
// client connected there is no disconnect_input either, and the system's text is printed without a
// prefix.
TEST(RunHost, FailedWaitForTheClientClosesBothPipesAndTerminates) {
  FakePlatform fake({ScriptedPipe::MessageStep(R"({"proc":"set_rate","rate":1})")});
  fake.wait_failure = "The pipe is being closed.";
  EXPECT_EQ(RunHostWithRecord(fake.Build()), 0);
  EXPECT_EQ(fake.log.Events(), Concat(StartUp(), {"print:The pipe is being closed.", "close_output",
                                                  "close_input", "engine:terminate()"}));
}

TEST(RunHost, ClientThatLeavesAtOnceGetsTheFullShutdown) {
  FakePlatform fake({});
  EXPECT_EQ(RunHostWithRecord(fake.Build()), 0);
  EXPECT_EQ(fake.log.Events(), Concat(StartUp(), Concat({Printed(kEnded)}, Shutdown())));
}

// The last step holds the reader until the engine is inside the first speakText, and that call
// holds the dispatcher until the end of the input has been printed. The rate, the second text and
// the voice are therefore still queued when the input ends, and must all run before the shutdown.
// The null message leaves no engine call.
TEST(RunHost, CommandsStillQueuedWhenTheInputClosesAllReachTheEngineBeforeTerminate) {
  Latch input_closed;
  // The script has to exist before the fake that owns the log, so the step captures this pointer
  // by reference. It is filled in before the run starts, and the step runs only during the run.
  EventLog* log = nullptr;
  FakePlatform fake({
      ScriptedPipe::MessageStep(R"({"proc":"speakText","text":"QQ==","index":1})"),
      ScriptedPipe::MessageStep(R"({"proc":"set_rate","rate":5})"),
      ScriptedPipe::MessageStep(R"({"proc":"speakText","text":"Qg==","index":2})"),
      ScriptedPipe::MessageStep("null"),
      ScriptedPipe::MessageStep(R"({"proc":"set_voice","voice":3})"),
      // The client goes while the engine is still speaking the first text.
      ScriptedPipe::FailureStep("The pipe has been ended.",
                                [&] { EXPECT_TRUE(log->WaitFor("engine:speakText(\"A\", 1)")); }),
  });
  log = &fake.log;
  fake.engine.On(Export::kSpeakText, [&](const EngineCallRecord& call) -> Word {
    if (call.text == "A") {
      EXPECT_TRUE(input_closed.Wait());
    }
    return 0;
  });
  // The printed line is the signal that the reader has seen the failure. It carries the text given
  // to FailureStep, so that text has to equal kEnded or the engine hook would wait in vain.
  fake.printer.OnLine([&](const std::string& line) {
    if (line == kEnded) input_closed.Open();
  });

  EXPECT_EQ(RunHostWithRecord(fake.Build()), 0);
  EXPECT_EQ(fake.log.Events(), Concat(StartUp(), Concat(
                                                     {
                                                         "engine:speakText(\"A\", 1)",
                                                         Printed(kEnded),
                                                         "engine:set_rate(5)",
                                                         "engine:speakText(\"B\", 2)",
                                                         "engine:set_voice(3)",
                                                     },
                                                     Shutdown())));
}

TEST(RunHost, EngineCallbacksBecomeLinesOnTheOutputPipe) {
  // The closing step waits for the done line to be logged. Without that wait the reader could
  // print the end of the input among the written lines, and the expected order would not be fixed.
  EventLog* log = nullptr;
  FakePlatform fake({
      ScriptedPipe::MessageStep(R"({"proc":"speakText","text":"","index":5})"),
      ScriptedPipe::FailureStep(
          std::string(kEnded),
          [&] { EXPECT_TRUE(log->WaitFor(std::string("write:") + kDoneLine)); }),
  });
  log = &fake.log;
  // Filled on the dispatcher thread and read only after RunHost has returned, so it carries no
  // lock.
  std::vector<int> results;
  fake.engine.On(Export::kSpeakText, [&](const EngineCallRecord&) -> Word {
    // Called back on the dispatcher thread, inside speakText.
    Callback& callback = fake.Bound();
    const unsigned char chunk[] = {'f', 'o', 'o', 'b', 'a', 'r'};
    // The five audio calls leave four log entries: the six bytes of "foobar" as Zm9vYmFy, one
    // empty audio line and two complaints. All of them return 0, even for a null pointer with
    // length 4 or a length of -1; the cancel tests show 1 for audio dropped by silence.
    results.push_back(callback.ProcessAudio(chunk, 6));
    results.push_back(callback.ProcessAudio(chunk, 0));
    results.push_back(callback.ProcessAudio(nullptr, 0));
    results.push_back(callback.ProcessAudio(nullptr, 4));
    results.push_back(callback.ProcessAudio(chunk, -1));
    results.push_back(callback.OnIndex(5));
    results.push_back(callback.DoneAudio());
    return 0;
  });
  EXPECT_EQ(RunHostWithRecord(fake.Build()), 0);
  EXPECT_EQ(results, (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(fake.log.Events(),
            Concat(StartUp(), Concat(
                                  {
                                      "engine:speakText(\"\", 5)",
                                      "write:" + AudioLine("Zm9vYmFy"),
                                      "write:" + AudioLine(""),
                                      "print:Audio callback with an invalid chunk",
                                      "print:Audio callback with an invalid chunk",
                                      "write:" + IndexLine(5),
                                      std::string("write:") + kDoneLine,
                                      Printed(kEnded),
                                  },
                                  Shutdown())));
}

// The first text is held in the engine until the reader is past the cancel, so silence is already
// set while both earlier texts run. Their audio returns 1 and is dropped, yet their index and done
// lines still go out. When the dispatcher reaches the cancel it writes -2 and ends the silence, so
// the third text is heard and its audio returns 0.
TEST(RunHost, CancelDropsAudioAtOnceWhileEarlierCommandsStillRun) {
  Latch cancel_read;
  FakePlatform fake({
      ScriptedPipe::MessageStep(R"({"proc":"speakText","text":"QQ==","index":1})"),
      ScriptedPipe::MessageStep(R"({"proc":"speakText","text":"Qg==","index":2})"),
      ScriptedPipe::MessageStep(R"({"proc":"cancel"})"),
      // Read only once the cancel is queued, and so once silence is set.
      ScriptedPipe::MessageStep(R"({"proc":"speakText","text":"Qw==","index":3})",
                                [&] { cancel_read.Open(); }),
  });
  std::vector<int> audio_results;
  fake.engine.On(Export::kSpeakText, [&](const EngineCallRecord& call) -> Word {
    if (call.text == "A") {
      EXPECT_TRUE(cancel_read.Wait());
    }
    Callback& callback = fake.Bound();
    // The first byte of the text doubles as the audio, so the written line tells which text it
    // came from.
    audio_results.push_back(callback.ProcessAudio(call.text.data(), 1));
    // The index is the second argument of speakText; it is recorded as a Word and cast back to the
    // signed type that OnIndex takes.
    callback.OnIndex(static_cast<std::int32_t>(call.args.at(1)));
    callback.DoneAudio();
    return 0;
  });
  EXPECT_EQ(RunHostWithRecord(fake.Build()), 0);
  EXPECT_EQ(audio_results, (std::vector<int>{1, 1, 0}));
  // Both earlier texts still reach the engine, and the cancel itself makes no engine call; its
  // only outward signs are the silence and the -2 line.
  EXPECT_EQ(fake.engine.Described(),
            (std::vector<std::string>{"initialize()", "set_callbacks(4097, 4098, 4099)",
                                      "speakText(\"A\", 1)", "speakText(\"B\", 2)",
                                      "speakText(\"C\", 3)", "terminate()"}));
  EXPECT_EQ(fake.writer.Messages(), (std::vector<std::string>{
                                        IndexLine(1),
                                        kDoneLine,  // A: audio dropped
                                        IndexLine(2),
                                        kDoneLine,      // B: audio dropped
                                        IndexLine(-2),  // the dispatcher passed the cancel
                                        AudioLine("Qw=="),
                                        IndexLine(3),
                                        kDoneLine,
                                    }));
}

// Silence is a flag, not a count of waiting cancels. All messages are read while the first text is
// held, so its audio returns 1. The first cancel then clears the flag although the second is still
// queued, and the next two texts both return 0, each written after a -2.
TEST(RunHost, TheFirstCancelReachedClearsSilenceEvenWithAnotherQueued) {
  Latch all_read;
  FakePlatform fake({
      ScriptedPipe::MessageStep(R"({"proc":"speakText","text":"QQ==","index":1})"),
      ScriptedPipe::MessageStep(R"({"proc":"cancel"})"),
      ScriptedPipe::MessageStep(R"({"proc":"speakText","text":"Qg==","index":2})"),
      ScriptedPipe::MessageStep(R"({"proc":"cancel"})"),
      ScriptedPipe::MessageStep(R"({"proc":"speakText","text":"Qw==","index":3})"),
      ScriptedPipe::FailureStep("The pipe has been ended.", [&] { all_read.Open(); }),
  });
  std::vector<int> audio_results;
  fake.engine.On(Export::kSpeakText, [&](const EngineCallRecord& call) -> Word {
    if (call.text == "A") {
      EXPECT_TRUE(all_read.Wait());
    }
    audio_results.push_back(fake.Bound().ProcessAudio(call.text.data(), 1));
    return 0;
  });
  EXPECT_EQ(RunHostWithRecord(fake.Build()), 0);
  EXPECT_EQ(audio_results, (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(fake.writer.Messages(), (std::vector<std::string>{IndexLine(-2), AudioLine("Qg=="),
                                                              IndexLine(-2), AudioLine("Qw==")}));
}

TEST(RunHost, FailedWritesArePrintedAndServingGoesOn) {
  FakePlatform fake({
      ScriptedPipe::MessageStep(R"({"proc":"cancel"})"),
      ScriptedPipe::MessageStep(R"({"proc":"set_rate","rate":5})"),
  });
  // Every write fails with the same text that ends the input, so the two printed lines are equal
  // and it does not matter which thread prints first.
  fake.writer.FailWith("The pipe has been ended.");
  EXPECT_EQ(RunHostWithRecord(fake.Build()), 0);
  EXPECT_TRUE(fake.writer.Messages().empty());
  // Engine calls and printed lines are compared separately, because the reader's last line may
  // land before or after the dispatcher's set_rate.
  EXPECT_EQ(Only(fake.log.Events(), "engine:"),
            (std::vector<std::string>{"initialize()", "set_callbacks(4097, 4098, 4099)",
                                      "set_rate(5)", "terminate()"}));
  // One line for the lost "-2", one for the end of the input.
  EXPECT_EQ(Only(fake.log.Events(), "print:"),
            (std::vector<std::string>{kStartedLine, "The pipe has been ended.",
                                      "The pipe has been ended."}));
}

TEST(RunHost, CallbacksAfterTheOutputPipeIsClosedWriteNothing) {
  FakePlatform fake({});
  std::vector<int> results;
  // Terminate comes after close_output, so these callbacks arrive late. They must return 0 and
  // leave no trace in the log; a write that did get through would also fail the check in
  // write_output.
  fake.engine.On(Export::kTerminate, [&](const EngineCallRecord&) -> Word {
    Callback& callback = fake.Bound();
    const unsigned char chunk[] = {1, 2, 3};
    results.push_back(callback.ProcessAudio(chunk, 3));
    results.push_back(callback.OnIndex(1));
    results.push_back(callback.DoneAudio());
    return 0;
  });
  EXPECT_EQ(RunHostWithRecord(fake.Build()), 0);
  EXPECT_EQ(results, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(fake.log.Events(), Concat(StartUp(), Concat({Printed(kEnded)}, Shutdown())));
}

// For ThreadSanitizer: an engine thread of its own calls back from
// set_callbacks until terminate, while the dispatcher thread calls back
// inside speakText; the output pipe is closed under both.
TEST(RunHost, CallbacksFromTheEnginesOwnThreadAndTheDispatcherAtOnce) {
  constexpr int kTexts = 20;
  std::vector<ScriptedPipe::Step> script;
  for (int i = 0; i < kTexts; ++i) {
    script.push_back(ScriptedPipe::MessageStep(R"({"proc":"speakText","text":"QUJD","index":)" +
                                               std::to_string(i) + "}"));
    // A cancel follows the texts 4, 9, 14 and 19, which makes four, the kTexts / 5 expected below.
    if (i % 5 == 4) script.push_back(ScriptedPipe::MessageStep(R"({"proc":"cancel"})"));
  }
  FakePlatform fake(std::move(script));

  std::atomic<bool> stop{false};
  std::thread engine_thread;
  Latch engine_running;
  const unsigned char own_chunk[] = {'x', 'y', 'z'};
  // The callbacks are bound by now, so the thread can start here. It gets the pointer by value,
  // since the local variable is gone once the hook returns; everything else it refers to belongs
  // to the test and outlives the join.
  fake.engine.On(Export::kSetCallbacks, [&](const EngineCallRecord&) -> Word {
    Callback* callback = &fake.Bound();
    engine_thread = std::thread([&, callback] {
      for (int round = 0; !stop; ++round) {
        callback->ProcessAudio(own_chunk, 3);
        callback->OnIndex(1000);
        callback->DoneAudio();
        // Opens in the eleventh round, so at least ten full rounds are over before any speakText
        // goes on. The equality makes this happen once.
        if (round == 10) engine_running.Open();
      }
    });
    return 0;
  });
  fake.engine.On(Export::kSpeakText, [&](const EngineCallRecord& call) -> Word {
    EXPECT_TRUE(engine_running.Wait());
    Callback& callback = fake.Bound();
    // The three decoded bytes go back as audio, so their line carries the same QUJD that the
    // command did.
    for (int i = 0; i < 20; ++i) callback.ProcessAudio(call.text.data(), 3);
    callback.OnIndex(static_cast<std::int32_t>(call.args.at(1)));
    callback.DoneAudio();
    return 0;
  });
  fake.engine.On(Export::kTerminate, [&](const EngineCallRecord&) -> Word {
    // The thread keeps calling across close_output and ends only here. It must be joined before
    // the run returns, because the record dies then and a std::thread destroyed while joinable
    // ends the process.
    stop = true;
    engine_thread.join();
    return 0;
  });

  EXPECT_EQ(RunHostWithRecord(fake.Build()), 0);

  const auto events = fake.log.Events();
  const auto close = std::find(events.begin(), events.end(), "close_output");
  // Without this check a missing close_output would leave an empty range, and the search for late
  // writes below would pass without looking at anything.
  ASSERT_NE(close, events.end());
  EXPECT_EQ(std::find_if(close, events.end(),
                         [](const std::string& e) { return e.rfind("write:", 0) == 0; }),
            events.end());
  // Every message is one of the whole lines the callbacks send.
  std::map<std::string, int> counts;
  for (const auto& message : fake.writer.Messages()) ++counts[message];
  int text_indexes = 0;
  for (int i = 0; i < kTexts; ++i) text_indexes += counts[IndexLine(i)];
  const int own_index = counts[IndexLine(1000)];
  // If the sum of the known lines equals the number of messages, no message was torn or mixed with
  // another. Audio lines are counted but not held to a number, since silence may drop some of
  // them.
  const int known = own_index + text_indexes + counts[IndexLine(-2)] + counts[kDoneLine] +
                    counts[AudioLine("eHl6")] + counts[AudioLine("QUJD")];
  EXPECT_EQ(known, static_cast<int>(fake.writer.Count()));
  // Silence does not touch index lines, so each text has exactly its own. The thread's index of
  // 1000 lies outside 0 to 19 and cannot be mistaken for one.
  EXPECT_EQ(text_indexes, kTexts);
  EXPECT_EQ(counts[IndexLine(-2)], kTexts / 5);
  // The engine's own thread may have had its index written just before the
  // output pipe closed and its done just after.
  EXPECT_LE(counts[kDoneLine], kTexts + own_index);
  // With 20 texts and, say, 50 index lines from the thread, 70 done lines are expected, or 69 if
  // the close fell between the thread's last index and its done.
  EXPECT_GE(counts[kDoneLine], kTexts + own_index - 1);
  EXPECT_GT(own_index, 0);
  EXPECT_EQ(Only(events, "engine:speakText").size(), static_cast<std::size_t>(kTexts));
}

}  // namespace
}  // namespace brivox_trel
