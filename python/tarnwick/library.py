"""Loading Tarnwick_helper and declaring every C signature it exports."""

import ctypes
import os
import sys
import threading
import warnings
from typing import Optional

from . import _utf16
from ._version import __version__

LIBRARY_VARIABLE = "TARNWICK_HELPER_LIBRARY"
FILE_NAME = "Tarnwick_helper.dll" if sys.platform == "win32" else "libTarnwick_helper.so"

_INT_MAX = 2**31 - 1
_c_int_p = ctypes.POINTER(ctypes.c_int)
_c_uint_p = ctypes.POINTER(ctypes.c_uint)
_profile_p = ctypes.c_void_p
_text = ctypes.c_void_p  # a NUL-terminated array of UTF-16 units
_out = ctypes.c_void_p  # a caller's array of UTF-16 units

# name: (result, argument types). Declaring the result matters: without it
# ctypes takes an int, and a profile pointer above 4 GiB would be cut.
_SIGNATURES = {
    "tarnwick_helper_profile_create": (_profile_p, []),
    "tarnwick_helper_profile_destroy": (None, [_profile_p]),
    "tarnwick_helper_profile_clear": (None, [_profile_p]),
    "tarnwick_helper_profile_set_options": (
        None, [_profile_p, ctypes.c_uint] + [ctypes.c_int] * 5),
    "tarnwick_helper_profile_get_options": (
        ctypes.c_int, [_profile_p, _c_uint_p] + [_c_int_p] * 5),
    "tarnwick_helper_profile_set_decimal_point": (None, [_profile_p, _text]),
    "tarnwick_helper_profile_add_preposition": (None, [_profile_p, _text]),
    "tarnwick_helper_profile_add_postposition": (None, [_profile_p, _text]),
    "tarnwick_helper_profile_add_dictionary": (None, [_profile_p, _text, _text]),
    "tarnwick_helper_profile_add_unicode": (None, [_profile_p, ctypes.c_int, _text, _text]),
    "tarnwick_helper_profile_add_latin": (None, [_profile_p, _text, _text]),
    "tarnwick_helper_profile_add_single_latin": (None, [_profile_p, _text, _text]),
    "tarnwick_helper_profile_add_text_symbol": (None, [_profile_p, _text, _text]),
    "tarnwick_helper_profile_add_word": (None, [_profile_p, _text, _text]),
    "tarnwick_helper_profile_set_spell_acronyms": (None, [_profile_p, ctypes.c_int]),
    "tarnwick_helper_profile_get_spell_acronyms": (ctypes.c_int, [_profile_p]),
    "tarnwick_helper_profile_add_acronym": (None, [_profile_p, _text, ctypes.c_int]),
    "tarnwick_helper_profile_set_read_english": (None, [_profile_p, ctypes.c_int]),
    "tarnwick_helper_profile_get_read_english": (ctypes.c_int, [_profile_p]),
    "tarnwick_helper_profile_set_split_code_names": (None, [_profile_p, ctypes.c_int]),
    "tarnwick_helper_profile_get_split_code_names": (ctypes.c_int, [_profile_p]),
    "tarnwick_helper_profile_set_read_dotted_numbers": (None, [_profile_p, ctypes.c_int]),
    "tarnwick_helper_profile_get_read_dotted_numbers": (ctypes.c_int, [_profile_p]),
    "tarnwick_helper_profile_add_file_extension": (None, [_profile_p, _text, _text]),
    "tarnwick_helper_profile_add_currency": (None, [_profile_p, _text, _text, _text, _text]),
    "tarnwick_helper_profile_add_year_preposition": (None, [_profile_p, _text, _text]),
    "tarnwick_helper_prepare": (
        ctypes.c_int, [_profile_p, _text, ctypes.c_int, _out, ctypes.c_int]),
    "tarnwick_helper_prepare_explained": (
        ctypes.c_int, [_profile_p, _text, ctypes.c_int, _out, ctypes.c_int]),
    "tarnwick_helper_finish_after_rulex": (ctypes.c_int, [_text, _out, ctypes.c_int]),
    "tarnwick_helper_normalize_numeric": (ctypes.c_int, [_text, _out, ctypes.c_int]),
    "tarnwick_helper_is_core_numeric_separator": (ctypes.c_int, [_text, ctypes.c_int]),
    "tarnwick_helper_is_core_numeric_separator_ex": (
        ctypes.c_int, [_text, ctypes.c_int, ctypes.c_int]),
    "tarnwick_helper_split_for_synthesis": (
        ctypes.c_int,
        [_text, _text, ctypes.c_int, _text, ctypes.c_int, ctypes.c_int, _c_int_p, _c_int_p,
         ctypes.c_int]),
    "tarnwick_helper_split_for_synthesis_ex": (
        ctypes.c_int,
        [_text, _text, ctypes.c_int, _text, ctypes.c_int, ctypes.c_int, ctypes.c_int, _c_int_p,
         _c_int_p, ctypes.c_int]),
    "tarnwick_helper_version": (ctypes.c_char_p, []),
}

# The profile loader, declared when the library has it.
_LOADER_SIGNATURES = {
    "tarnwick_helper_profile_load_json": (
        ctypes.c_int,
        [_profile_p, ctypes.c_char_p, ctypes.c_int, _out, ctypes.c_int, _c_int_p]),
    "tarnwick_helper_profile_check_json": (
        ctypes.c_int, [ctypes.c_char_p, ctypes.c_int, _out, ctypes.c_int, _c_int_p]),
    "tarnwick_helper_profile_load_default": (ctypes.c_int, [_profile_p]),
}


class LibraryError(RuntimeError):
    """The library could not be loaded, lacks an entry point, or gave no result."""


class LibraryVersionWarning(UserWarning):
    """The library loaded is of another version than this package."""


def _beside_package() -> str:
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), FILE_NAME)


def default_path() -> str:
    """Where a Library given no path loads from: the file the environment
    variable TARNWICK_HELPER_LIBRARY names, else the file beside this package,
    else (outside Windows) the plain name, found by the system's search."""
    named = os.environ.get(LIBRARY_VARIABLE)
    if named:
        return named
    beside = _beside_package()
    if sys.platform == "win32" or os.path.exists(beside):
        return beside
    return FILE_NAME


class Library:
    """Tarnwick_helper, loaded with every C signature declared."""

    def __init__(self, path: Optional[str] = None):
        self.path = os.fspath(path) if path is not None else default_path()
        try:
            self.dll = ctypes.CDLL(self.path)
        except OSError as error:
            hint = "" if path is not None else (
                f" (set {LIBRARY_VARIABLE} to the library's file, or put {FILE_NAME} beside "
                "the tarnwick package)")
            raise LibraryError(f"cannot load {self.path}: {error}{hint}") from error
        for name, (result, arguments) in _SIGNATURES.items():
            self._declare(name, result, arguments, required=True)
        for name, (result, arguments) in _LOADER_SIGNATURES.items():
            self._declare(name, result, arguments, required=False)
        version = self.version()
        if version != __version__:
            warnings.warn(f"{self.path} is Tarnwick_helper {version}, but the tarnwick package "
                          f"is {__version__}: use the library of the package's release",
                          LibraryVersionWarning, stacklevel=2)

    def _declare(self, name, result, arguments, required):
        try:
            function = getattr(self.dll, name)
        except AttributeError:
            if required:
                raise LibraryError(f"{self.path} has no entry point {name}; it is not a "
                                   "Tarnwick_helper library this package can use") from None
            return
        function.restype = result
        function.argtypes = arguments

    def version(self) -> str:
        """The version the loaded library reports (tarnwick_helper_version())."""
        return self.dll.tarnwick_helper_version().decode("ascii")

    def function(self, name: str):
        """An entry point the library may lack (the profile loader)."""
        function = getattr(self.dll, name, None)
        if function is None:
            raise LibraryError(f"{self.path} has no entry point {name}; it is older than the "
                               "profile loader")
        return function

    def text_result(self, name: str, *arguments, expected_units: int = 0) -> str:
        """Calls a text-returning entry point with `arguments` followed by an
        output buffer and its capacity: once when the first buffer holds the
        result, else again with a buffer of the size the call gave. A result
        can grow between two calls when another thread changes the profile
        meanwhile, so each further call at least doubles the room."""
        function = getattr(self.dll, name)
        capacity = 2 * expected_units + 64
        while True:
            buffer = (ctypes.c_uint16 * capacity)()
            size = function(*arguments, buffer, capacity)
            if size <= 0:
                raise LibraryError(f"{name} gave no result: an input was null or memory ran out")
            if size <= capacity:
                return _utf16.from_units(buffer, size - 1)
            if capacity >= _INT_MAX:
                raise LibraryError(f"{name} asked for more room than a C int holds")
            capacity = min(max(size, 2 * capacity), _INT_MAX)


_shared_library: Optional[Library] = None
_shared_lock = threading.Lock()


def default_library() -> Library:
    """The library loaded from default_path(), loaded once and shared by
    everything that is given no library."""
    global _shared_library
    with _shared_lock:
        if _shared_library is None:
            _shared_library = Library()
        return _shared_library


def resolve(library: Optional[Library]) -> Library:
    return library if library is not None else default_library()
