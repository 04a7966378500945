// Fuzzes the host's message handling: decoding pipe messages into commands
// and dispatching them against an in-process engine.
//
// Input: a session of pipe messages separated by NUL bytes; the byte pair
// 0x1B 0x00 stands for a NUL inside a message, which a client can send and
// the decoder must refuse. A message longer than the host's read buffer arrives as its
// last partial buffer, as the reader gets it after the full ones were
// dropped. Each message is decoded as the reader does; a "cancel" silences
// audio at once and is queued. The input also fixes (through Choices) when
// the dispatcher catches up with the queue, so that commands run both while
// a cancel is pending and after it.
//
// The engine records every call. For each speakText it reads the text it was
// given and calls back: the text as an audio chunk, sometimes also an empty
// or a faulty chunk, its index as an index mark, then the end of speech. The
// harness knows from the decoded command alone which call, if any, must
// reach the engine, and which lines must go out on the pipe.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "callback.h"
#include "dispatcher.h"
#include "engine.h"
#include "harness.h"
#include "message.h"
#include "reader.h"

namespace {

using brivox_trel::Export;
using brivox_trel::Message;
using brivox_trel::Word;

// --- what must happen, judged from the command alone ---

std::int32_t ExpectedInt32(double value) {
  if (std::isnan(value)) return INT32_MIN;
  const double t = std::trunc(value);
  if (t < -2147483648.0 || t > 2147483647.0) return INT32_MIN;
  return static_cast<std::int32_t>(t);
}

int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Standard base64 with "=" padding required; CR and LF anywhere are skipped.
// `canonical` is false when the bits a padded group leaves over are not zero:
// a decoder may refuse such a text or ignore those bits.
struct Base64Model {
  bool valid = false;
  bool canonical = true;
  std::vector<unsigned char> bytes;
};

Base64Model DecodeBase64Model(std::string_view text) {
  std::string s;
  for (char c : text) {
    if (c != '\r' && c != '\n') s += c;
  }
  Base64Model m;
  if (s.size() % 4 != 0) return m;
  for (std::size_t g = 0; g < s.size(); g += 4) {
    const bool last = g + 4 == s.size();
    int pad = 0;
    if (last && s[g + 3] == '=') pad = (s[g + 2] == '=') ? 2 : 1;
    std::uint32_t group = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = s[g + k];
      int v = 0;
      if (k >= 4 - pad) {
        if (c != '=') return m;
      } else {
        v = Sextet(c);
        if (v < 0) return m;
      }
      group = (group << 6) | static_cast<std::uint32_t>(v);
    }
    m.bytes.push_back(static_cast<unsigned char>(group >> 16));
    if (pad < 2) m.bytes.push_back(static_cast<unsigned char>(group >> 8));
    if (pad < 1) m.bytes.push_back(static_cast<unsigned char>(group));
    if (pad == 1 && (group & 0xFF) != 0) m.canonical = false;
    if (pad == 2 && (group & 0xFFFF) != 0) m.canonical = false;
  }
  m.valid = true;
  return m;
}

std::string EncodeBase64(const unsigned char* data, std::size_t size) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < size; i += 3) {
    const std::uint32_t b0 = data[i];
    const std::uint32_t b1 = i + 1 < size ? data[i + 1] : 0;
    const std::uint32_t b2 = i + 2 < size ? data[i + 2] : 0;
    const std::uint32_t group = (b0 << 16) | (b1 << 8) | b2;
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += i + 1 < size ? kAlphabet[(group >> 6) & 63] : '=';
    out += i + 2 < size ? kAlphabet[group & 63] : '=';
  }
  return out;
}

std::string Line(std::string_view type, std::string_view data) {
  return "{\"data\":\"" + std::string(data) + "\",\"type\":\"" + std::string(type) + "\"}\n";
}

struct ExpectedCommand {
  enum class Kind { kNothing, kSpeak, kSetting, kCancel } kind = Kind::kNothing;
  Export target = Export::kInitialize;
  std::int32_t value = 0;  // the setting's value, or the speech index
  Base64Model text;        // for kSpeak
};

const Message* Member(const Message& m, const char* key) {
  const auto it = m.find(key);
  return it == m.end() ? nullptr : &*it;
}

ExpectedCommand Expect(const Message& m) {
  ExpectedCommand e;
  if (!m.is_object()) return e;
  const Message* proc = Member(m, "proc");
  if (proc == nullptr || !proc->is_string()) return e;
  const std::string& name = proc->get_ref<const std::string&>();
  struct Numeric {
    const char* proc;
    const char* member;
    Export target;
  };
  static const Numeric kNumeric[] = {
      {"set_voice", "voice", Export::kSetVoice},
      {"set_rate", "rate", Export::kSetRate},
      {"set_accel", "accel", Export::kSetAccel},
      {"set_pitch_min", "pitch", Export::kSetPitchMin},
      {"set_pitch_max", "pitch", Export::kSetPitchMax},
      {"set_volume", "volume", Export::kSetVolume},
      {"set_pause", "pause", Export::kSetPause},
      {"set_interpolation", "interpolation", Export::kSetInterpolation},
  };
  static const Numeric kBoolean[] = {
      {"set_dictionary", "dictionary", Export::kSetDictionary},
      {"enable_decimal_fractions", "decimal_fractions", Export::kEnableDecimalFractions},
  };
  if (name == "cancel") {
    e.kind = ExpectedCommand::Kind::kCancel;
    return e;
  }
  if (name == "speakText") {
    const Message* text = Member(m, "text");
    const Message* index = Member(m, "index");
    if (text == nullptr || !text->is_string() || index == nullptr || !index->is_number()) return e;
    e.text = DecodeBase64Model(text->get_ref<const std::string&>());
    if (!e.text.valid) return e;
    e.kind = ExpectedCommand::Kind::kSpeak;
    e.target = Export::kSpeakText;
    e.value = ExpectedInt32(index->get<double>());
    return e;
  }
  for (const Numeric& n : kNumeric) {
    if (name != n.proc) continue;
    const Message* v = Member(m, n.member);
    if (v == nullptr || !v->is_number()) return e;
    e.kind = ExpectedCommand::Kind::kSetting;
    e.target = n.target;
    e.value = ExpectedInt32(v->get<double>());
    return e;
  }
  for (const Numeric& n : kBoolean) {
    if (name != n.proc) continue;
    const Message* v = Member(m, n.member);
    if (v == nullptr || !v->is_boolean()) return e;
    e.kind = ExpectedCommand::Kind::kSetting;
    e.target = n.target;
    e.value = v->get<bool>() ? 1 : 0;
    return e;
  }
  return e;
}

// --- the in-process host ---

struct Call {
  Export target;
  std::vector<Word> args;
  std::vector<unsigned char> text;  // speakText: the bytes before the final zero
};

class Session {
 public:
  explicit Session(fuzz::Choices& choices)
      : choices_(choices),
        pipe_(
            [this](std::string_view bytes) -> brivox_trel::Status {
              lines_.emplace_back(bytes);
              return brivox_trel::Ok();
            },
            [this](std::string_view line) { printed_.emplace_back(line); }),
        callback_(pipe_) {}

  // One pipe message as the reader gets it: decoded, a cancel silencing audio
  // at once, then queued.
  void Read(std::string_view bytes) {
    const brivox_trel::Result<Message> decoded = brivox_trel::DecodeMessage(bytes);
    CheckDecoding(bytes, decoded);
    if (!decoded) return;
    const Message& message = decoded.Value();
    const bool cancel = brivox_trel::IsCancel(message);
    FUZZ_CHECK(cancel == (Expect(message).kind == ExpectedCommand::Kind::kCancel));
    if (cancel) {
      callback_.SetSilence(true);
      silence_ = true;
    }
    queue_.push_back(message);
  }

  // The dispatcher takes up to `count` queued commands.
  void Dispatch(std::size_t count) {
    for (; count > 0 && !queue_.empty(); --count) {
      const Message message = std::move(queue_.front());
      queue_.pop_front();
      Handle(message);
    }
  }

  std::size_t Queued() const { return queue_.size(); }

 private:
  // Decoding gives a command exactly for one JSON object or null, with
  // nothing but whitespace around it and no NUL byte anywhere.
  void CheckDecoding(std::string_view bytes, const brivox_trel::Result<Message>& decoded) {
    const bool has_nul = bytes.find('\0') != std::string_view::npos;
    const Message reference =
        Message::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
    const bool acceptable =
        !has_nul && !reference.is_discarded() && (reference.is_object() || reference.is_null());
    if (decoded) {
      FUZZ_CHECK(acceptable);
      FUZZ_CHECK(decoded.Value() == reference);
    } else {
      FUZZ_CHECK(!acceptable);
      FUZZ_CHECK(!decoded.Failure().text.empty());
    }
  }

  Word Engine(Export target, std::initializer_list<Word> args) {
    Call call{target, std::vector<Word>(args), {}};
    if (target == Export::kSpeakText && expected_ != nullptr &&
        expected_->kind == ExpectedCommand::Kind::kSpeak && args.size() == 2) {
      // The engine reads the text it was given up to and including the zero
      // byte the host appends; a shorter buffer is an AddressSanitizer report.
      const auto* text = reinterpret_cast<const unsigned char*>(call.args[0]);
      const std::size_t size = expected_->text.bytes.size();
      FUZZ_CHECK(text != nullptr);
      FUZZ_CHECK(text[size] == 0);
      call.text.assign(text, text + size);
      Speak(text, size, static_cast<std::int32_t>(call.args[1]));
    }
    calls_.push_back(std::move(call));
    return 0;
  }

  // The engine's answer to one speakText, and the lines it must produce.
  void Speak(const unsigned char* text, std::size_t size, std::int32_t index) {
    const int audio_result = silence_ ? 1 : 0;
    FUZZ_CHECK(callback_.ProcessAudio(text, static_cast<std::int32_t>(size)) == audio_result);
    if (!silence_) expected_lines_.push_back(Line("audio", EncodeBase64(text, size)));
    switch (choices_.Next() % 5) {
      case 0:  // an empty chunk at a real address: an empty audio line
        FUZZ_CHECK(callback_.ProcessAudio(text, 0) == audio_result);
        if (!silence_) expected_lines_.push_back(Line("audio", ""));
        break;
      case 1:  // no chunk at all: nothing
        FUZZ_CHECK(callback_.ProcessAudio(nullptr, 0) == audio_result);
        break;
      case 2:  // engine faults: nothing may be read, nothing sent
        FUZZ_CHECK(callback_.ProcessAudio(nullptr, 7) == audio_result);
        FUZZ_CHECK(callback_.ProcessAudio(text, -1) == audio_result);
        FUZZ_CHECK(callback_.ProcessAudio(text, INT32_MIN) == audio_result);
        break;
      default:
        break;
    }
    FUZZ_CHECK(callback_.OnIndex(index) == 0);
    expected_lines_.push_back(Line("index", std::to_string(index)));
    FUZZ_CHECK(callback_.DoneAudio() == 0);
    expected_lines_.push_back(Line("done", ""));
  }

  void Handle(const Message& message) {
    const ExpectedCommand expected = Expect(message);
    expected_ = &expected;
    calls_.clear();
    lines_.clear();
    expected_lines_.clear();
    brivox_trel::HandleMessage(
        message, callback_,
        [this](Export target, std::initializer_list<Word> args) { return Engine(target, args); });
    expected_ = nullptr;

    using Kind = ExpectedCommand::Kind;
    switch (expected.kind) {
      case Kind::kNothing:
        FUZZ_CHECK(calls_.empty());
        FUZZ_CHECK(lines_.empty());
        break;
      case Kind::kCancel:
        // No engine call, the silence lifted, exactly one index "-2".
        FUZZ_CHECK(calls_.empty());
        silence_ = false;
        FUZZ_CHECK(lines_.size() == 1 && lines_[0] == Line("index", "-2"));
        FUZZ_CHECK(callback_.ProcessAudio(nullptr, 0) == 0);
        break;
      case Kind::kSetting:
        FUZZ_CHECK(calls_.size() == 1);
        FUZZ_CHECK(calls_[0].target == expected.target && calls_[0].args.size() == 1);
        FUZZ_CHECK(static_cast<std::int32_t>(calls_[0].args[0]) == expected.value);
        FUZZ_CHECK(lines_.empty());
        break;
      case Kind::kSpeak:
        if (!expected.text.canonical && calls_.empty()) {
          FUZZ_CHECK(lines_.empty());  // refused: left open for such a text
          break;
        }
        FUZZ_CHECK(calls_.size() == 1);
        FUZZ_CHECK(calls_[0].target == Export::kSpeakText && calls_[0].args.size() == 2);
        FUZZ_CHECK(static_cast<std::int32_t>(calls_[0].args[1]) == expected.value);
        FUZZ_CHECK(calls_[0].text == expected.text.bytes);
        FUZZ_CHECK(lines_ == expected_lines_);
        break;
    }
  }

  fuzz::Choices& choices_;
  std::vector<std::string> lines_;    // pipe messages written while handling one command
  std::vector<std::string> printed_;  // standard output
  brivox_trel::OutputPipe pipe_;
  brivox_trel::Callback callback_;
  std::deque<Message> queue_;
  bool silence_ = false;  // what the silence flag must be
  const ExpectedCommand* expected_ = nullptr;
  std::vector<Call> calls_;
  std::vector<std::string> expected_lines_;
};

// Splits the input into pipe messages: a NUL ends a message unless it follows
// the escape byte 0x1B, in which case the pair is one NUL of the message.
std::vector<std::string> SplitMessages(std::string_view input) {
  std::vector<std::string> messages(1);
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] != '\0') {
      messages.back().push_back(input[i]);
    } else if (!messages.back().empty() && messages.back().back() == '\x1b') {
      messages.back().back() = '\0';
    } else {
      messages.emplace_back();
    }
  }
  return messages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Choices choices(data, size);
  Session session(choices);
  for (const std::string& whole :
       SplitMessages(std::string_view(reinterpret_cast<const char*>(data), size))) {
    std::string_view message = whole;
    // The full buffers of a longer message are dropped by the reader.
    if (message.size() > brivox_trel::kReadBufferSize) {
      message.remove_prefix((message.size() - 1) / brivox_trel::kReadBufferSize *
                            brivox_trel::kReadBufferSize);
    }
    session.Read(message);
    // The dispatcher may fall behind, but the queue never holds more than 32.
    const std::size_t lag = session.Queued() > 32 ? session.Queued() - 32 : 0;
    session.Dispatch(std::max<std::size_t>(lag, choices.Next() % 3));
  }
  session.Dispatch(SIZE_MAX);
  return 0;
}
