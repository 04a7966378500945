"""The real host and the stand-in engine of the win64 build, started under
wine64 through the relay, one relay (and one host) per client; or, with
TARNWICK_TEST_TRANSPORT=windows, by the package's Windows transport, whose
kernel32 calls go to Wine's through one kernel32 bridge for the whole run."""

import os
import shutil

import pytest

import kernel32_bridge
import tarnwick
from source_tree import WIN64_BUILD as WIN64, WINE_RUN, environment_path
from tarnwick.relay_transport import RelayTransport, wine_path
from tarnwick.windows_transport import WindowsTransport

TRANSPORT = os.environ.get("TARNWICK_TEST_TRANSPORT", "relay")


class WinBuild:
    """The artifacts of the win64 build the tests run."""

    def __init__(self):
        self.relay = environment_path(
            "TARNWICK_TEST_RELAY", os.path.join(WIN64, "tests", "python", "host_relay.exe"))
        self.bridge = environment_path(
            "TARNWICK_TEST_KERNEL32_BRIDGE",
            os.path.join(WIN64, "tests", "python", "kernel32_bridge.exe"))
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


def bridge_environment(win_build: WinBuild):
    return dict(os.environ, TARNWICK_WINE_ROOT=win_build.wine_root)


@pytest.fixture(scope="session")
def kernel32(win_build):
    """The kernel32 bridge of the whole run."""
    bridge = kernel32_bridge.Bridge([WINE_RUN, win_build.bridge], bridge_environment(win_build))
    yield bridge
    bridge.close()


@pytest.fixture
def windows_kernel32(kernel32, monkeypatch):
    """Makes the WindowsTransports of a test call Wine's kernel32."""
    kernel32_bridge.install(monkeypatch, kernel32)
    return kernel32


def _without_engine_settings(environment):
    return {name: value for name, value in environment.items()
            if not name.startswith("BRIVOX_FAKE_")}


class Relays:
    """Makes the run's transports (relay or Windows); the host each one
    starts gets the engine's settings in its environment, which tell the
    stand-in engine what to do."""

    def __init__(self, win_build: WinBuild, kernel32=None):
        self._win_build = win_build
        self._kernel32 = kernel32
        self._made = []

    def __call__(self, **engine_settings):
        if TRANSPORT == "windows":
            environment = _without_engine_settings(self._kernel32.environment())
            transport = WindowsTransport(dict(environment, **engine_settings))
            self._made.append(transport)
            return transport
        return self.relay(**engine_settings)

    def relay(self, **engine_settings) -> RelayTransport:
        environment = _without_engine_settings(os.environ)
        environment["TARNWICK_WINE_ROOT"] = self._win_build.wine_root
        environment.update(engine_settings)
        transport = RelayTransport([WINE_RUN, self._win_build.relay], environment)
        self._made.append(transport)
        return transport

    def start_failure(self, exe, code: int) -> str:
        """The error of a start of `exe` that failed with the system's `code`."""
        if TRANSPORT == "windows":
            return f"starting {exe}: {self._kernel32.format_error(code)} (error {code})"
        return f"starting {wine_path(str(exe))}: {self.relay().system_error_text(code)}"

    def close_all(self):
        for transport in self._made:
            transport.close()


@pytest.fixture
def relays(request, win_build):
    kernel32 = request.getfixturevalue("windows_kernel32") if TRANSPORT == "windows" else None
    made = Relays(win_build, kernel32)
    yield made
    made.close_all()


@pytest.fixture(scope="session")
def system_error_text(win_build):
    """The system's text for an error code as the host words it, from one
    relay kept for the whole run."""
    relays = Relays(win_build)
    yield relays.relay().system_error_text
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
    every later start. `wrap_transport`, when given, wraps each start's
    transport."""
    made = []

    def make(*engines, wrap_transport=None, **options):
        base = dict(NO_CRASH_DEBUGGER, BRIVOX_FAKE_SPEED="20", **record.setting)
        starts = []

        def transport_factory():
            settings = engines[min(len(starts), len(engines) - 1)] if engines else {}
            starts.append(settings)
            transport = relays(**dict(base, **settings))
            return wrap_transport(transport) if wrap_transport else transport

        options.setdefault("profile", profile)
        speech = tarnwick.Speech(host_folders / "engine" / "brivox_trel.exe",
                                 transport_factory=transport_factory, **options)
        made.append(speech)
        return speech

    yield make
    for speech in made:
        speech.close()
