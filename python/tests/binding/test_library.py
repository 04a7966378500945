"""Loading the library: the environment variable, the one shared library, its
version against the package's, and clear errors for a missing file or a library
of another kind."""

import ctypes
import ctypes.util
import os
import re
import shutil
import subprocess
import sys
import warnings

import pytest

import tarnwick
from source_tree import PYTHON_DIR

SHARED_CHECK = """
import tarnwick
from tarnwick import library as module
profile = tarnwick.Profile()
chunks = tarnwick.split_for_synthesis("a. b", ".", 100)
assert module._shared_library is tarnwick.default_library()
assert profile._library is tarnwick.default_library()
print(tarnwick.default_library().path)
print(profile.prepare("ФСБ"), chunks[0].end)
"""


def run_python(code, environment):
    return subprocess.run([sys.executable, "-c", code], cwd=PYTHON_DIR, env=environment,
                          capture_output=True, text=True, timeout=120)


def test_the_environment_names_the_library_everything_shares(library_path):
    environment = dict(os.environ, PYTHONPATH=PYTHON_DIR, PYTHONDONTWRITEBYTECODE="1")
    environment[tarnwick.LIBRARY_VARIABLE] = library_path
    result = run_python(SHARED_CHECK, environment)
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines() == [library_path, "эфэсбэ 2"]


def test_a_missing_library_is_named_with_the_way_to_give_it(tmp_path):
    missing = str(tmp_path / "nowhere.so")
    environment = dict(os.environ, PYTHONPATH=PYTHON_DIR, PYTHONDONTWRITEBYTECODE="1")
    environment[tarnwick.LIBRARY_VARIABLE] = missing
    result = run_python("import tarnwick\ntarnwick.Profile()", environment)
    assert result.returncode != 0
    last = result.stderr.strip().splitlines()[-1]
    assert last.startswith(f"tarnwick.library.LibraryError: cannot load {missing}: ")
    assert last.endswith(f"(set {tarnwick.LIBRARY_VARIABLE} to the library's file, or put "
                         f"{tarnwick.FILE_NAME} beside the tarnwick package)")


def test_a_library_of_another_kind_is_refused():
    libc = ctypes.util.find_library("c")
    with pytest.raises(tarnwick.LibraryError,
                       match=f"{libc} has no entry point tarnwick_helper_profile_create"):
        tarnwick.Library(libc)


def test_an_explicit_path_is_loaded_as_given(library_path):
    library = tarnwick.Library(library_path)
    assert library.path == library_path
    assert tarnwick.finish_after_rulex("дом+", library=library) == "дом"


def test_the_library_and_the_package_tell_one_version(library_path):
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        library = tarnwick.Library(library_path)
    assert re.fullmatch(r"[0-9]+\.[0-9]+\.[0-9]+", tarnwick.__version__)
    assert library.version() == tarnwick.__version__


def test_a_library_of_another_version_loads_with_a_warning(library_path, monkeypatch):
    # The package plays the other version: the library is the one built.
    monkeypatch.setattr(tarnwick.library, "__version__", "0.0.1")
    with pytest.warns(tarnwick.LibraryVersionWarning) as warned:
        library = tarnwick.Library(library_path)
    assert [str(warning.message) for warning in warned] == [
        f"{library_path} is Tarnwick_helper {tarnwick.__version__}, but the tarnwick package is "
        "0.0.1: use the library of the package's release"]
    assert warned[0].filename == __file__  # it points at the caller's line
    assert tarnwick.finish_after_rulex("дом+", library=library) == "дом"


def test_pip_installs_the_package_from_the_source_tree(library_path, tmp_path):
    # A copy, so that the build leaves nothing in the tree.
    source = tmp_path / "source"
    shutil.copytree(PYTHON_DIR, source, ignore=shutil.ignore_patterns(
        "tests", "examples", "__pycache__", "build", "*.egg-info"))
    target = tmp_path / "installed"
    result = subprocess.run(
        [sys.executable, "-m", "pip", "install", "--quiet", "--no-build-isolation", "--no-index",
         "--no-deps", "--target", str(target), str(source)],
        capture_output=True, text=True, timeout=600)
    assert result.returncode == 0, result.stdout + result.stderr
    environment = dict(os.environ, PYTHONPATH=str(target), PYTHONDONTWRITEBYTECODE="1")
    environment[tarnwick.LIBRARY_VARIABLE] = library_path
    check = ("import importlib.metadata, tarnwick\nprint(tarnwick.__file__)\n"
             "print(tarnwick.__version__, importlib.metadata.version('tarnwick'))\n"
             "print(tarnwick.Profile().prepare('ФСБ'))")
    result = subprocess.run([sys.executable, "-c", check], cwd=str(tmp_path), env=environment,
                            capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines() == [
        str(target / "tarnwick" / "__init__.py"),
        f"{tarnwick.__version__} {tarnwick.__version__}", "эфэсбэ"]


def test_a_null_result_raises(library):
    # A null text is the one input for which the library returns 0.
    with pytest.raises(tarnwick.LibraryError,
                       match="tarnwick_helper_finish_after_rulex gave no result"):
        library.text_result("tarnwick_helper_finish_after_rulex", None)


def test_a_result_that_grows_between_calls_is_read_whole(library_path):
    # As when another thread changes the profile between the call that gives
    # the size and the call that fills the buffer: each result is longer
    # than the room the previous call asked for.
    results = iter(["а" * 100, "б" * 300, "в" * 2000, "в" * 2000])
    capacities = []

    def growing(text, out, capacity):
        result = next(results)
        capacities.append(capacity)
        if capacity > len(result):
            ctypes.memmove(out, result.encode("utf-16-le") + b"\0\0", 2 * len(result) + 2)
        return len(result) + 1

    fresh = tarnwick.Library(library_path)
    fresh.dll.tarnwick_helper_finish_after_rulex = growing
    assert fresh.text_result("tarnwick_helper_finish_after_rulex", None) == "в" * 2000
    # Each further call at least doubles the room, so growth cannot keep the
    # caller calling for long.
    assert capacities == [64, 128, 301, 2001]


def test_the_windows_transport_implements_the_whole_interface():
    # It cannot run here; this keeps it complete as the interface grows.
    from tarnwick.windows_transport import WindowsTransport
    assert WindowsTransport.__abstractmethods__ == frozenset()
    assert issubclass(WindowsTransport, tarnwick.Transport)


def test_the_host_client_needs_a_transport_outside_windows(tmp_path):
    with pytest.raises(OSError, match="brivox_trel runs on Windows; elsewhere give HostClient "
                                      "a transport"):
        tarnwick.HostClient(tmp_path / "brivox_trel.exe")
