/*
 * Turns queued JSON commands into engine calls. MsgHandler takes one message at a time and
 * HandleMessage picks the action by its "proc": speaking and cancelling have their own branches,
 * and the settings are looked up in two tables, one for numbers and one for booleans. Each helper
 * checks its members before it calls the engine, so a malformed command is dropped without an
 * answer to the client.
 */
#include "dispatcher.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base64.h"

namespace brivox_trel {
namespace {

// Ties a command name to the message member that holds its value and to the export that receives
// it.
struct Setting {
  std::string_view proc;
  std::string_view member;
  Export target;
};

// A new numeric setting needs only a row here. The member may differ from the command name: both
// pitch limits read "pitch".
constexpr Setting kNumericSettings[] = {
    {"set_voice", "voice", Export::kSetVoice},
    {"set_rate", "rate", Export::kSetRate},
    {"set_accel", "accel", Export::kSetAccel},
    {"set_pitch_min", "pitch", Export::kSetPitchMin},
    {"set_pitch_max", "pitch", Export::kSetPitchMax},
    {"set_volume", "volume", Export::kSetVolume},
    {"set_pause", "pause", Export::kSetPause},
    {"set_interpolation", "interpolation", Export::kSetInterpolation},
};

constexpr Setting kSwitchSettings[] = {
    {"set_dictionary", "dictionary", Export::kSetDictionary},
    {"enable_decimal_fractions", "decimal_fractions", Export::kEnableDecimalFractions},
};

// Looks a member up without creating it; null when it is missing.
const Message* FindMember(const Message& message, std::string_view key) {
  const auto it = message.find(key);
  // The pointer leads into the message, so it is valid only while the message lives unchanged.
  return it == message.end() ? nullptr : &*it;
}

const Setting* FindSetting(const Setting* first, const Setting* last, std::string_view proc) {
  for (const Setting* s = first; s != last; ++s) {
    if (s->proc == proc) return s;
  }
  return nullptr;
}

// Sign-extends to the word size: -1 becomes a word with all bits set.
Word IntWord(std::int32_t value) { return static_cast<Word>(static_cast<std::intptr_t>(value)); }

void SpeakText(const Message& message, const EngineCall& engine) {
  const Message* text = FindMember(message, "text");
  const Message* index = FindMember(message, "index");
  if (text == nullptr || !text->is_string() || index == nullptr || !index->is_number()) return;
  std::optional<std::vector<unsigned char>> bytes =
      DecodeBase64(text->get_ref<const std::string&>());
  // Text that is not valid base64 is dropped, but an empty text still reaches the engine as a lone
  // NUL.
  if (!bytes) return;
  bytes->push_back(0);  // the engine reads a NUL-terminated text
  // The address is taken after push_back, which may move the buffer, and is good only until this
  // function returns and frees it. An index of 7.9 arrives as 7.
  engine(Export::kSpeakText,
         {reinterpret_cast<Word>(bytes->data()), IntWord(ToInt32(index->get<double>()))});
}

void SetNumber(const Message& message, const Setting& setting, const EngineCall& engine) {
  const Message* value = FindMember(message, setting.member);
  if (value == nullptr || !value->is_number()) return;
  engine(setting.target, {IntWord(ToInt32(value->get<double>()))});
}

void SetSwitch(const Message& message, const Setting& setting, const EngineCall& engine) {
  const Message* value = FindMember(message, setting.member);
  // Only true and false count; the numbers 1 and 0 are ignored, just as SetNumber ignores
  // booleans.
  if (value == nullptr || !value->is_boolean()) return;
  engine(setting.target, {Word{value->get<bool>() ? 1u : 0u}});
}

}  // namespace

void HandleMessage(const Message& message, Callback& callback, const EngineCall& engine) {
  if (!message.is_object()) return;  // null: the empty message
  const Message* proc_value = FindMember(message, "proc");
  if (proc_value == nullptr || !proc_value->is_string()) return;
  const std::string& proc = proc_value->get_ref<const std::string&>();

  if (proc == "speakText") {
    SpeakText(message, engine);
  } else if (proc == "cancel") {
    // The end of the cancel that the reader started (callback.h).
    callback.SetSilence(false);
    callback.OnIndex(-2);
  } else if (const Setting* s =
                 FindSetting(std::begin(kNumericSettings), std::end(kNumericSettings), proc)) {
    SetNumber(message, *s, engine);
  } else if (const Setting* s =
                 FindSetting(std::begin(kSwitchSettings), std::end(kSwitchSettings), proc)) {
    SetSwitch(message, *s, engine);
  }
}

void MsgHandler(MessageQueue& queue, Callback& callback, const EngineCall& engine) {
  // Take gives nothing once the queue is closed and drained, which ends the loop and lets the
  // thread be joined.
  while (std::optional<Message> message = queue.Take()) {
    HandleMessage(*message, callback, engine);
  }
}

}  // namespace brivox_trel
