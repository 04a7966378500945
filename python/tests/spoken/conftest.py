"""The speaking stand-in engine beside a real host, started under Wine
through the relay, and espeak-ng run here natively for the audio the engine
must hand over. Which host (the x86_64 test build or the real i686
brivox_trel.exe) the environment says; by default the win64 build's."""

import glob
import os
import re
import shutil
import subprocess
import tempfile
import wave

import pytest

from source_tree import WIN64_BUILD as WIN64, WINE_RUN, environment_path
from tarnwick.relay_transport import RelayTransport

SAMPLE_RATE = 22050
# espeak-ng's options for the stand-in's default settings.
NORMAL_WORDS_PER_MINUTE, NORMAL_PITCH = 175, 50


def spoken_text(engine_bytes: bytes) -> str:
    """What the stand-in has espeak-ng read for the engine's bytes: KOI8-R,
    without the stress marks ('+', or a run of them, before a Russian
    letter)."""
    return re.sub("\\++(?=[А-яЁё])", "", engine_bytes.decode("koi8_r"))


def espeak_samples(text: str, words_per_minute: int = NORMAL_WORDS_PER_MINUTE,
                   pitch: int = NORMAL_PITCH) -> bytes:
    """espeak-ng's Russian voice, run here, on `text` as a UTF-8 file: the
    16-bit mono samples at 22,050 Hz of the WAV file it writes."""
    with tempfile.TemporaryDirectory() as folder:
        text_file, wav_file = os.path.join(folder, "text.txt"), os.path.join(folder, "speech.wav")
        with open(text_file, "w", encoding="utf-8") as file:
            file.write(text)
        subprocess.run(["espeak-ng", "-v", "ru", "-s", str(words_per_minute), "-p", str(pitch),
                        "-b", "1", "-f", text_file, "-w", wav_file], check=True, timeout=120)
        with wave.open(wav_file, "rb") as wav:
            assert (wav.getnchannels(), wav.getsampwidth(), wav.getframerate()) == \
                (1, 2, SAMPLE_RATE)
            return wav.readframes(wav.getnframes())


class SpokenBuild:
    """The host, the speaking engine and the relay the tests run."""

    def __init__(self):
        self.relay = environment_path(
            "TARNWICK_TEST_RELAY", os.path.join(WIN64, "tests", "python", "host_relay.exe"))
        self.host = environment_path(
            "TARNWICK_SPOKEN_HOST", os.path.join(WIN64, "brivox_trel", "brivox_trel.exe"))
        self.engine = environment_path(
            "TARNWICK_SPOKEN_ENGINE",
            os.path.join(WIN64, "tests", "speaking_engine", "engine", "brivox_trel.dll"))
        self.wine_root = os.environ.get("TARNWICK_WINE_ROOT") or os.path.join(
            WIN64, "tests", "python")

    def leftover_folders(self):
        """The engine's run folders left in the Wine prefix's temporary folders."""
        return glob.glob(os.path.join(self.wine_root, "wineprefix", "drive_c", "users", "*",
                                      "Temp", "brivox_voice_*"))


@pytest.fixture(scope="session")
def spoken_build() -> SpokenBuild:
    if shutil.which("espeak-ng") is None:
        pytest.fail("espeak-ng is missing: bash tools/install-deps.sh test installs it",
                    pytrace=False)
    return SpokenBuild()


@pytest.fixture(scope="session")
def speaking_host(spoken_build, tmp_path_factory):
    """brivox_trel.exe beside the speaking engine, as a client installs it."""
    folder = tmp_path_factory.mktemp("speaking_host")
    shutil.copy(spoken_build.host, folder / "brivox_trel.exe")
    shutil.copy(spoken_build.engine, folder / "brivox_trel.dll")
    return folder / "brivox_trel.exe"


@pytest.fixture
def relays(spoken_build):
    """Makes relay transports whose host inherits `settings` in its
    environment; every one is closed after the test, and the engine must
    have removed every folder it made."""
    made = []
    before = set(spoken_build.leftover_folders())

    def make(**settings) -> RelayTransport:
        environment = dict(os.environ, TARNWICK_WINE_ROOT=spoken_build.wine_root, **settings)
        transport = RelayTransport([WINE_RUN, spoken_build.relay], environment)
        made.append(transport)
        return transport

    yield make
    for transport in made:
        transport.close()
    assert set(spoken_build.leftover_folders()) - before == set()
