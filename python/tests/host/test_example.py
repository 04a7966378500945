"""python/examples/speak_file.py as a user runs it: it prepares, finishes and
splits a file, and speaks it through a Speech session over the real host
and the stand-in engine (which answers each text with its bytes as 16-bit
samples) into a WAV file."""

import os
import shlex
import struct
import subprocess
import sys
import wave

import tarnwick
from source_tree import PYTHON_DIR, WINE_RUN

EXAMPLE = os.path.join(PYTHON_DIR, "examples", "speak_file.py")
TEXT = "Привет, мир! Встреча в 10:30, см. www.test.ru.\nФСБ и МГУ — 3,5%. Всё?"
RATE = 8000


def expected_chunks(library):
    with tarnwick.Profile(library) as profile:
        if hasattr(library.dll, "tarnwick_helper_profile_load_default"):
            profile.load_default()
        prepared = profile.prepare(TEXT)
    finished = tarnwick.finish_after_rulex(prepared, library=library)
    return tarnwick.split_for_synthesis(finished, ".!?", 400, ",;:", 150, library=library)


def voice(words):
    """The stand-in engine's audio for a text: each byte as a 16-bit sample."""
    data = tarnwick.engine_bytes(words)
    return struct.pack(f"<{len(data)}h", *((byte - 128) * 256 for byte in data))


def run_example(arguments, environment):
    return subprocess.run([sys.executable, EXAMPLE] + arguments, env=environment,
                          capture_output=True, text=True, timeout=600)


def test_speak_file_speaks_a_file_into_a_wav(library, library_path, win_build, host_folders,
                                             record, tmp_path):
    text_file = tmp_path / "story.txt"
    text_file.write_text(TEXT, encoding="utf-8")
    environment = dict(os.environ, PYTHONDONTWRITEBYTECODE="1", BRIVOX_FAKE_VOICE="1",
                       TARNWICK_WINE_ROOT=win_build.wine_root, **record.setting)
    environment[tarnwick.LIBRARY_VARIABLE] = library_path
    chunks = expected_chunks(library)
    assert len(chunks) > 3
    listing = [f"{chunk.pause:5} ms after {chunk.text!r}" for chunk in chunks]

    printed = run_example([str(text_file)], environment)
    assert printed.returncode == 0, printed.stderr
    assert printed.stdout.splitlines() == listing

    exe = host_folders / "engine" / "brivox_trel.exe"
    relay = shlex.join([WINE_RUN, win_build.relay])
    spoken = run_example([str(text_file), "--host", str(exe), "--relay", relay,
                          "--rate", str(RATE)], environment)
    assert spoken.returncode == 0, spoken.stderr
    expected = b""
    for chunk in chunks:
        words = chunk.text.strip(" \t\r\n")
        expected += voice(words) if words else b""
        expected += bytes(2 * (RATE * chunk.pause // 1000))
    wav_path = tmp_path / "story.wav"
    assert spoken.stdout.splitlines() == listing + [
        f"{wav_path}: {len(expected)} bytes of audio"]
    with wave.open(str(wav_path), "rb") as wav:
        assert (wav.getnchannels(), wav.getsampwidth(), wav.getframerate()) == (1, 2, RATE)
        assert wav.readframes(wav.getnframes()) == expected
    spoken_lines = [line for line in record.lines() if line.startswith("speakText")]
    assert len(spoken_lines) == sum(1 for c in chunks if c.text.strip(" \t\r\n"))
