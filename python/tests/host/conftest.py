"""The real host and the stand-in engine of the win64 build, started under
wine64 through the relay, one relay (and one host) per client."""

import os
import shutil

import pytest

import tarnwick
from source_tree import WIN64_BUILD as WIN64, WINE_RUN, environment_path
from tarnwick.relay_transport import RelayTransport, wine_path


class WinBuild:
    """The artifacts of the win64 build the tests run."""

    def __init__(self):
        self.relay = environment_path(
            "TARNWICK_TEST_RELAY", os.path.join(WIN64, "tests", "python", "host_relay.exe"))
        self.host = environment_path(
            "TARNWICK_TEST_HOST", os.path.join(WIN64, "brivox_trel", "brivox_trel.exe"))
        self.engine = environment_path(
            "TARNWICK_TEST_ENGINE",
            os.path.join(WIN64, "tests", "host_e2e", "engine", "brivox_trel.dll"))
        self.engine_without_set_volume = environment_path(
            "TARNWICK_TEST_ENGINE_WITHOUT_SET_VOLUME",
            os.path.join(WIN64, "tests", "host_e2e", "engine_without_set_volume",
                         "brivox_trel.dll"))
        # Where the Wine prefix lives: the build folder of these tests.
        self.wine_root = os.environ.get("TARNWICK_WINE_ROOT") or os.path.join(
            WIN64, "tests", "python")


@pytest.fixture(scope="session")
def win_build() -> WinBuild:
    return WinBuild()


@pytest.fixture(scope="session")
def host_folders(win_build, tmp_path_factory):
    """Folders holding the host beside an engine, as a client installs it:
    "engine", "engine_without_set_volume" and "no_engine"."""
    root = tmp_path_factory.mktemp("hosts")
    engines = {"engine": win_build.engine,
               "engine_without_set_volume": win_build.engine_without_set_volume,
               "no_engine": None}
    for name, engine in engines.items():
        folder = root / name
        folder.mkdir()
        shutil.copy(win_build.host, folder / "brivox_trel.exe")
        if engine:
            shutil.copy(engine, folder / "brivox_trel.dll")
    return root


class Relays:
    """Makes relay transports; the host each one starts inherits the
    relay's environment, which tells the stand-in engine what to do."""

    def __init__(self, win_build: WinBuild):
        self._win_build = win_build
        self._made = []

    def __call__(self, **engine_settings) -> RelayTransport:
        environment = {name: value for name, value in os.environ.items()
                       if not name.startswith("BRIVOX_FAKE_")}
        environment["TARNWICK_WINE_ROOT"] = self._win_build.wine_root
        environment.update(engine_settings)
        transport = RelayTransport([WINE_RUN, self._win_build.relay], environment)
        self._made.append(transport)
        return transport

    def close_all(self):
        for transport in self._made:
            transport.close()


@pytest.fixture
def relays(win_build):
    made = Relays(win_build)
    yield made
    made.close_all()


@pytest.fixture(scope="session")
def system_error_text(win_build):
    """The system's text for an error code as the host words it, from one
    relay kept for the whole run."""
    relays = Relays(win_build)
    yield relays().system_error_text
    relays.close_all()


@pytest.fixture
def record(tmp_path):
    """A record file for the stand-in engine: its setting (Linux path, and
    the Windows path the engine is given) and a reader of its lines."""
    path = tmp_path / "record.txt"

    class Record:
        setting = {"BRIVOX_FAKE_RECORD": wine_path(str(path))}

        @staticmethod
        def lines():
            return path.read_text(encoding="utf-8").splitlines() if path.exists() else []

    return Record


# Crashes end the host at once, as on a machine where no debugger catches
# them (Wine's debugger would print a report first, or keep a 32-bit host).
NO_CRASH_DEBUGGER = {"WINEDLLOVERRIDES": "mscoree,mshtml=;winedbg.exe=d"}


@pytest.fixture
def profile(library):
    with tarnwick.Profile(library) as made:
        made.load_default()
        yield made


@pytest.fixture
def speech_maker(relays, host_folders, record, profile):
    """Makes Speech sessions over the host with the stand-in engine at 20
    times real time (paced, tagged audio), each start of the host through a
    relay of its own. `engines` are further settings of the engine for the
    first start of the host, the second, and so on; the last one holds for
    every later start."""
    made = []

    def make(*engines, **options):
        base = dict(NO_CRASH_DEBUGGER, BRIVOX_FAKE_SPEED="20", **record.setting)
        starts = []

        def transport_factory():
            settings = engines[min(len(starts), len(engines) - 1)] if engines else {}
            starts.append(settings)
            return relays(**dict(base, **settings))

        options.setdefault("profile", profile)
        speech = tarnwick.Speech(host_folders / "engine" / "brivox_trel.exe",
                                 transport_factory=transport_factory, **options)
        made.append(speech)
        return speech

    yield make
    for speech in made:
        speech.close()
