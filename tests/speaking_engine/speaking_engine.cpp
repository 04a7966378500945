// A stand-in for the speech engine that really speaks, for tests and
// demonstrations only: brivox_trel.exe loads it as brivox_trel.dll. Its voice
// is espeak-ng's Russian voice, which sounds nothing like the engine it
// stands in for; what it shows is what the host and its clients do with
// real speech.
//
// speakText(text, index): the text's bytes (KOI8-R) become UTF-8 without
// stress marks (spoken_text.h); espeak-ng renders them to a WAV file in a
// folder of the call's own (espeak_run.h); the file's samples, 16-bit mono
// PCM at 22,050 Hz, go to the audio callback in pieces of 4096 bytes, on the
// calling thread, until the host answers that it dropped one (a cancel is
// pending, so the rest would be dropped too); then the index callback gets
// `index` and the done callback is called. speakText returns after that.
//
// Settings (voice_options.h):
//   set_rate(r)        r per cent of normal speed: espeak-ng's -s is
//                      175 * r / 100 words a minute, held to 80..450
//   set_pitch_min(p),  espeak-ng's pitch scale (0..99, 50 normal): -p is the
//   set_pitch_max(p)   middle of the two, each held to 0..99
// The other setters are accepted and change nothing.
//
// It runs under Wine on a Linux machine with espeak-ng: it starts /bin/sh,
// as Wine names it, which runs /usr/bin/espeak-ng, or the program (a Linux
// path) that the environment variable BRIVOX_VOICE_ESPEAK names.
//
// Faults are never passed off as speech. initialize fails (and the host
// prints "Engine initialization failure") when the shell or espeak-ng is
// missing or the system lacks KOI8-R, after a line on standard error that
// says which. A text that cannot be spoken (espeak-ng fails, does not end
// within 30 s plus 10 ms a byte, or writes no WAV of the format above) ends
// the process with exit status 3 after a line on standard error that names
// the text's index and the fault, as an engine that crashes would.
//
// Cost: one shell and one espeak-ng run for each text (on this 2-core
// machine under load, about 0.2 s for a clause under wine64 and twice that
// under the emulated 32-bit Wine; espeak-ng renders speech about a hundred
// times faster than it lasts), and the text's audio held in memory once.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "espeak_run.h"
#include "spoken_text.h"
#include "voice_options.h"
#include "wav_pcm.h"
#include "wide_text.h"

#define SPEAKING_EXPORT extern "C" __declspec(dllexport)
// The host's callbacks are stdcall, whatever the exports are.
#define SPEAKING_CALLBACK_CALL __stdcall

namespace {

using AudioCallback = std::int32_t(SPEAKING_CALLBACK_CALL*)(void*, const void*, std::int32_t);
using IndexCallback = std::int32_t(SPEAKING_CALLBACK_CALL*)(std::int32_t);
using DoneCallback = std::int32_t(SPEAKING_CALLBACK_CALL*)();

constexpr UINT kKoi8rCodePage = 20866;
constexpr std::size_t kPieceBytes = 4096;
constexpr std::int32_t kDropped = 1;
constexpr UINT kSpeakFailureStatus = 3;
constexpr unsigned long kRenderBaseMs = 30000;
constexpr unsigned long kRenderMsPerByte = 10;

// What the engine keeps between calls. The exports carry no context, so they
// all reach this one instance. The host calls set_callbacks before it starts
// the thread that calls speakText and the setters, one call at a time, so
// nothing here is touched by two threads at once.
struct Engine {
  std::string espeak = speaking_engine::kDefaultEspeak;
  speaking_engine::VoiceSettings settings;
  AudioCallback audio = nullptr;
  IndexCallback index = nullptr;
  DoneCallback done = nullptr;
};

Engine& TheEngine() {
  static Engine engine;
  return engine;
}

void ReportOnStandardError(const std::string& text) {
  const std::string line = "speaking stand-in engine: " + text + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written,
            nullptr);
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string EspeakFromEnvironment() {
  const wchar_t* name = L"BRIVOX_VOICE_ESPEAK";
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return speaking_engine::kDefaultEspeak;
  std::wstring value(size, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), size));
  return speaking_engine::Narrow(value);
}

// The samples in pieces until the host drops one; then the index and the end.
void Deliver(const Engine& engine, const std::string& samples, std::int32_t index) {
  for (std::size_t at = 0; at < samples.size(); at += kPieceBytes) {
    const std::size_t size = std::min(kPieceBytes, samples.size() - at);
    if (engine.audio(nullptr, samples.data() + at, static_cast<std::int32_t>(size)) == kDropped) {
      break;
    }
  }
  engine.index(index);
  engine.done();
}

[[noreturn]] void FailToSpeak(std::int32_t index, const std::string& fault) {
  ReportOnStandardError("cannot speak the text of index " + std::to_string(index) + ": " + fault);
  ExitProcess(kSpeakFailureStatus);
}

}  // namespace

SPEAKING_EXPORT std::int32_t __cdecl initialize() {
  Engine& engine = TheEngine();
  engine.espeak = EspeakFromEnvironment();
  if (!IsValidCodePage(kKoi8rCodePage)) {
    ReportOnStandardError("this system has no KOI8-R code page (20866)");
    return 0;
  }
  for (const std::string& program : {std::string(speaking_engine::kShell), engine.espeak}) {
    if (!Exists(speaking_engine::WindowsName(program))) {
      ReportOnStandardError("cannot find " + program +
                            " (as Wine names it): install espeak-ng (bash tools/install-deps.sh "
                            "speak) and run under Wine");
      return 0;
    }
  }
  return 1;
}

SPEAKING_EXPORT std::int32_t __cdecl terminate() { return 0; }

SPEAKING_EXPORT std::int32_t __cdecl set_callbacks(AudioCallback audio, IndexCallback index,
                                                   DoneCallback done) {
  Engine& engine = TheEngine();
  engine.audio = audio;
  engine.index = index;
  engine.done = done;
  return 0;
}

SPEAKING_EXPORT std::int32_t __cdecl speakText(const char* text, std::int32_t index) {
  const Engine& engine = TheEngine();
  const std::string bytes = text != nullptr ? text : "";
  const speaking_engine::Rendering rendering = speaking_engine::RenderSpeech(
      engine.espeak, speaking_engine::VoiceArguments(engine.settings),
      speaking_engine::SpokenText(bytes), kRenderBaseMs + kRenderMsPerByte * bytes.size());
  if (!rendering.fault.empty()) FailToSpeak(index, rendering.fault);
  const speaking_engine::Pcm pcm = speaking_engine::PcmFromWav(rendering.wav);
  if (!pcm.fault.empty()) FailToSpeak(index, "espeak-ng's file: " + pcm.fault);
  if (engine.audio == nullptr || engine.index == nullptr || engine.done == nullptr) return 0;
  Deliver(engine, pcm.samples, index);
  return 0;
}

SPEAKING_EXPORT std::int32_t __cdecl set_rate(std::int32_t rate) {
  TheEngine().settings.rate = rate;
  return 0;
}

SPEAKING_EXPORT std::int32_t __cdecl set_pitch_min(std::int32_t pitch) {
  TheEngine().settings.pitch_min = pitch;
  return 0;
}

SPEAKING_EXPORT std::int32_t __cdecl set_pitch_max(std::int32_t pitch) {
  TheEngine().settings.pitch_max = pitch;
  return 0;
}

// Settings the stand-in's voice has no counterpart for.
SPEAKING_EXPORT std::int32_t __cdecl set_voice(std::int32_t) { return 0; }
SPEAKING_EXPORT std::int32_t __cdecl set_volume(std::int32_t) { return 0; }
SPEAKING_EXPORT std::int32_t __cdecl set_accel(std::int32_t) { return 0; }
SPEAKING_EXPORT std::int32_t __cdecl set_pause(std::int32_t) { return 0; }
SPEAKING_EXPORT std::int32_t __cdecl set_interpolation(std::int32_t) { return 0; }
SPEAKING_EXPORT std::int32_t __cdecl set_dictionary(std::int32_t) { return 0; }
SPEAKING_EXPORT std::int32_t __cdecl enable_decimal_fractions(std::int32_t) { return 0; }
