#!/usr/bin/env python3
"""Speaks a text into a WAV file through the real components: the library
prepares, finishes and splits it (with the built-in default profile and any
--profile over it), tarnwick.Speech sends the chunks to brivox_trel.exe under
Wine, and the speaking stand-in engine beside it speaks them with espeak-ng's
Russian voice; each chunk's pause becomes silence. tools/speak.sh builds what
this needs and runs it.

    python3 tools/speak.py "Текст." [speech.wav]
    echo "Текст." | python3 tools/speak.py --profile my_profile.json -

The stand-in's voice is not the real engine's: it shows what the profile
makes of a text, not how the engine will sound. It ignores the stress marks
a text carries (espeak-ng places stress by its own dictionary).

Exit status: 0 done, 1 a fault (a profile, the input, the host or the
engine), 2 a usage error.
"""

import argparse
import os
import shutil
import sys
import tempfile
import time
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "python"))
import tarnwick  # noqa: E402  (the package of this tree)
from tarnwick.relay_transport import RelayTransport  # noqa: E402

# The speaking stand-in engine's audio: 16-bit mono PCM at 22,050 Hz.
SAMPLE_RATE = 22050
SAMPLE_BYTES = 2
# Each host and the speaking engine built for it.
HOSTS = {
    "i686": (os.path.join(ROOT, "build", "win32", "brivox_trel", "brivox_trel.exe"),
             os.path.join(ROOT, "build", "win32", "tests", "speaking_engine", "engine",
                          "brivox_trel.dll")),
    "x86_64": (os.path.join(ROOT, "build", "win64", "brivox_trel", "brivox_trel.exe"),
               os.path.join(ROOT, "build", "win64", "tests", "speaking_engine", "engine",
                            "brivox_trel.dll")),
}
RELAY = os.path.join(ROOT, "build", "win64", "tests", "python", "host_relay.exe")
WINE_RUN = os.path.join(ROOT, "tools", "wine-run.sh")
# The library of the tool's build, unless TARNWICK_HELPER_LIBRARY names one.
LIBRARY = os.path.join(ROOT, "build", "tool", "textprep", "libTarnwick_helper.so")
# A whole text is spoken within this long after its last event.
EVENT_TIMEOUT = 120.0


class SpeakError(Exception):
    """A fault the user can act on; the message says which."""


def parse_arguments(argv):
    parser = argparse.ArgumentParser(
        prog="speak", description=__doc__.split("\n\n")[0],
        formatter_class=argparse.RawDescriptionHelpFormatter,
        epilog=__doc__.split("\n\n", 1)[1])
    parser.add_argument("text", help='the text, or "-" to read it (UTF-8) from standard input')
    parser.add_argument("output", nargs="?", default="speech.wav",
                        help="the WAV file to write (default: speech.wav)")
    parser.add_argument("--profile", action="append", default=[], metavar="FILE",
                        help="a profile document over the built-in default; repeat to layer")
    parser.add_argument("--rate", type=int, metavar="N",
                        help="per cent of normal speed (100: espeak-ng's 175 words a minute)")
    parser.add_argument("--pitch", type=int, metavar="N",
                        help="espeak-ng's pitch, 0 to 99 (default 50)")
    parser.add_argument("--host", choices=sorted(HOSTS), default="i686",
                        help="i686: the deliverable brivox_trel.exe (default); x86_64: its test "
                             "build")
    return parser.parse_args(argv)


def read_text(argument):
    if argument != "-":
        return argument
    data = sys.stdin.buffer.read()
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError as error:
        raise SpeakError(f"standard input is not UTF-8: byte {error.start} is "
                         f"0x{data[error.start]:02x}") from None


def load_profile(library, paths):
    profile = tarnwick.Profile(library)
    profile.load_default()
    for path in paths:
        try:
            for warning in profile.load(path):
                print(f"{path}: {warning}", file=sys.stderr)
        except tarnwick.ProfileError as error:
            raise SpeakError(str(error)) from None
    return profile


def host_folder(host, scratch):
    """The host beside the speaking engine, in a folder of their own, as the
    host loads its engine from beside itself."""
    exe, engine = HOSTS[host]
    for path in (exe, engine, RELAY):
        if not os.path.exists(path):
            raise SpeakError(f"{path} is missing: build it (bash tools/speak.sh does)")
    shutil.copy(exe, os.path.join(scratch, "brivox_trel.exe"))
    shutil.copy(engine, os.path.join(scratch, "brivox_trel.dll"))
    return os.path.join(scratch, "brivox_trel.exe")


class Relays:
    """Starts the relay (and through it the host) under Wine for each start
    of the host, keeping each so that a failure can show what the host and
    its engine wrote on standard error."""

    def __init__(self):
        self._environment = dict(os.environ)
        self._environment.setdefault("TARNWICK_WINE_ROOT", os.path.join(ROOT, "build", "speak"))
        os.makedirs(self._environment["TARNWICK_WINE_ROOT"], exist_ok=True)
        self.made = []

    def __call__(self):
        transport = RelayTransport([WINE_RUN, RELAY], self._environment)
        self.made.append(transport)
        return transport

    def errors(self):
        """What the hosts started so far wrote on standard error."""
        texts = (transport.stderr_text(1.0).strip() for transport in self.made)
        return "\n".join(text for text in texts if text)


def speak(speech, text):
    """The text's audio with the pauses as silence, and when its first audio
    came (time.monotonic); SpeakError when it was not spoken to its end."""
    audio = bytearray()
    first_audio = None
    utterance = speech.speak([text])
    for event in speech.events(timeout=EVENT_TIMEOUT):
        if isinstance(event, tarnwick.SpeechAudio):
            if first_audio is None:
                first_audio = time.monotonic()
            audio += event.data
        elif isinstance(event, tarnwick.SpeechPause):
            audio += bytes(SAMPLE_BYTES * (SAMPLE_RATE * event.ms // 1000))
        elif isinstance(event, tarnwick.UtteranceDone):
            return bytes(audio), first_audio
        elif isinstance(event, tarnwick.UtteranceFailed):
            raise SpeakError(f"the text was not spoken: {event.reason}")
        elif isinstance(event, tarnwick.UtteranceCancelled):
            raise SpeakError("the text was not spoken: it was cancelled")
    raise SpeakError(f"the speech loop ended before utterance {utterance} was spoken")


def write_wav(file, audio):
    with wave.open(file, "wb") as wav:
        wav.setnchannels(1)
        wav.setsampwidth(SAMPLE_BYTES)
        wav.setframerate(SAMPLE_RATE)
        wav.writeframes(audio)


def main(argv=None):
    options = parse_arguments(argv)
    text = read_text(options.text)
    library_path = os.environ.get(tarnwick.LIBRARY_VARIABLE) or LIBRARY
    try:
        library = tarnwick.Library(library_path)
    except (OSError, tarnwick.LibraryError) as error:
        raise SpeakError(f"{library_path}: {error} (bash tools/speak.sh builds it)") from None
    profile = load_profile(library, options.profile)
    # Written beside the output and moved into place at the end, so that a
    # folder that cannot take it shows before the speech, and a failure
    # leaves an earlier file of that name as it was.
    try:
        output = tempfile.NamedTemporaryFile(
            dir=os.path.dirname(os.path.abspath(options.output)), prefix=".speak_",
            suffix=".wav", delete=False)
    except OSError as error:
        raise SpeakError(f"{options.output}: cannot write there: {error.strerror}") from None
    try:
        audio, times = speak_to_audio(options, text, profile)
        write_wav(output, audio)
        output.close()
        umask = os.umask(0)
        os.umask(umask)
        os.chmod(output.name, 0o666 & ~umask)  # as a file the user made, not 0600
        os.replace(output.name, options.output)
    finally:
        output.close()
        if os.path.exists(output.name):
            os.remove(output.name)
    started, ready, sent, first_audio = times
    seconds = len(audio) / (SAMPLE_RATE * SAMPLE_BYTES)
    print(f"{os.path.abspath(options.output)}: {seconds:.2f} s of speech "
          f"({options.host} host, {SAMPLE_RATE} Hz 16-bit mono)")
    if first_audio is not None:
        print(f"first audio {first_audio - started:.2f} s after the command (the host was "
              f"ready after {ready - started:.2f} s; the first chunk's audio came "
              f"{first_audio - sent:.2f} s after the text was sent)")
    return 0


def speak_to_audio(options, text, profile):
    """The audio of the text, and the command's start, when the host was
    ready, when the text was sent and when its first audio came."""
    started_wall = float(os.environ.get("TARNWICK_SPEAK_STARTED") or time.time())
    started = time.monotonic() - max(0.0, time.time() - started_wall)
    relays = Relays()
    with tempfile.TemporaryDirectory(prefix="tarnwick_speak_") as scratch:
        host = host_folder(options.host, scratch)
        try:
            with tarnwick.Speech(host, profile=profile, transport_factory=relays) as speech:
                ready = time.monotonic()
                if options.rate is not None:
                    speech.set_rate(options.rate)
                if options.pitch is not None:
                    speech.set_pitch_min(options.pitch)
                    speech.set_pitch_max(options.pitch)
                sent = time.monotonic()
                audio, first_audio = speak(speech, text)
        except (SpeakError, tarnwick.HostStartError) as error:
            errors = relays.errors()
            raise SpeakError(str(error) + (f"\nthe host wrote:\n{errors}" if errors else "")) \
                from None
    return audio, (started, ready, sent, first_audio)


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (SpeakError, OSError, RuntimeError, ValueError) as error:
        print(f"speak: {error}", file=sys.stderr)
        sys.exit(1)
