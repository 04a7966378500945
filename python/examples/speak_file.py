#!/usr/bin/env python3
"""Reads a UTF-8 text file, prepares, finishes and splits it, and prints the
chunks with their pauses. Given the engine host, it also speaks the text
through a tarnwick.Speech session and writes the audio, with each pause as
silence, to a WAV file.

    python3 speak_file.py story.txt
    python3 speak_file.py story.txt --host C:\\brivox\\brivox_trel.exe --wav story.wav

Elsewhere than on Windows the host runs under Wine through the test relay:

    python3 speak_file.py story.txt --host build/win64/brivox_trel/brivox_trel.exe \\
        --relay "tools/wine-run.sh build/win64/tests/python/host_relay.exe"

The stress lexicon is left out: the prepared text is finished as it stands.
The engine's audio format is the engine's own; --rate, --width and
--channels describe it to the WAV file.
"""

import argparse
import os
import shlex
import sys
import wave

try:
    import tarnwick
except ImportError:  # run from the source tree, the package not installed
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    import tarnwick

SENTENCE_ENDS, SENTENCE_PAUSE = ".!?", 400
CLAUSE_ENDS, CLAUSE_PAUSE = ",;:", 150
SPLIT = tarnwick.SplitSettings(SENTENCE_ENDS, SENTENCE_PAUSE, CLAUSE_ENDS, CLAUSE_PAUSE, False)
EVENT_TIMEOUT = 60.0


def default_profile(library):
    profile = tarnwick.Profile(library)
    if hasattr(library.dll, "tarnwick_helper_profile_load_default"):
        profile.load_default()
    else:
        print("note: this library has no default profile; preparing with an empty one",
              file=sys.stderr)
    return profile


def chunks_of(text, profile):
    finished = tarnwick.finish_after_rulex(profile.prepare(text), library=profile.library)
    return tarnwick.split_for_synthesis(finished, *SPLIT, library=profile.library)


def speak(text, speech, frame_bytes, rate):
    """The audio of the text, each pause as silence."""
    number = speech.speak([text])
    audio = bytearray()
    for event in speech.events(timeout=EVENT_TIMEOUT):
        if isinstance(event, tarnwick.SpeechAudio):
            audio += event.data
        elif isinstance(event, tarnwick.SpeechPause):
            audio += bytes(frame_bytes * (rate * event.ms // 1000))
        elif isinstance(event, tarnwick.UtteranceFailed):
            raise RuntimeError(f"speaking failed: {event.reason}")
        elif event == tarnwick.UtteranceDone(number):
            return bytes(audio)
    raise RuntimeError("the speech session ended before the text was spoken")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("text_file")
    parser.add_argument("--library", help="the Tarnwick_helper library (default: "
                        f"${tarnwick.LIBRARY_VARIABLE}, else beside the package)")
    parser.add_argument("--host", help="brivox_trel.exe, beside the engine's brivox_trel.dll")
    parser.add_argument("--relay", help="the command that starts the relay (without Windows)")
    parser.add_argument("--wav", help="the audio file (default: the text file's name + .wav)")
    parser.add_argument("--rate", type=int, default=22050, help="samples a second")
    parser.add_argument("--width", type=int, default=2, help="bytes a sample")
    parser.add_argument("--channels", type=int, default=1)
    options = parser.parse_args(argv)

    with open(options.text_file, encoding="utf-8") as file:
        text = file.read()
    library = tarnwick.Library(options.library) if options.library else \
        tarnwick.default_library()
    with default_profile(library) as profile:
        for chunk in chunks_of(text, profile):
            print(f"{chunk.pause:5} ms after {chunk.text!r}")
        if not options.host:
            return 0

        transport_factory = None
        if options.relay:
            from tarnwick.relay_transport import RelayTransport

            def transport_factory():
                return RelayTransport(shlex.split(options.relay))
        with tarnwick.Speech(options.host, profile=profile, split=SPLIT,
                             transport_factory=transport_factory) as speech:
            audio = speak(text, speech, options.width * options.channels, options.rate)
    wav_path = options.wav or os.path.splitext(options.text_file)[0] + ".wav"
    with wave.open(wav_path, "wb") as wav:
        wav.setnchannels(options.channels)
        wav.setsampwidth(options.width)
        wav.setframerate(options.rate)
        wav.writeframes(audio)
    print(f"{wav_path}: {len(audio)} bytes of audio")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (OSError, RuntimeError, ValueError) as error:
        print(f"speak_file: {error}", file=sys.stderr)
        sys.exit(1)
