"""Tarnwick for Python: the text preparation library Tarnwick_helper through
ctypes, and a client of the engine host brivox_trel."""

from ._version import __version__
from .engine_text import ENGINE_ENCODING, engine_bytes
from .host_client import (CANCEL_INDEX, START_LINE, Audio, Done, HostClient, HostProtocolError,
                          HostStartError, Index)
from .library import (FILE_NAME, LIBRARY_VARIABLE, Library, LibraryError, LibraryVersionWarning,
                      default_library)
from .profile import Profile, ProfileError
from .text_functions import (Chunk, finish_after_rulex, is_core_numeric_separator,
                             normalize_numeric, split_for_synthesis)
from .transport import Transport

__all__ = [
    "Audio", "CANCEL_INDEX", "Chunk", "Done", "ENGINE_ENCODING", "FILE_NAME", "HostClient",
    "HostProtocolError", "HostStartError", "Index", "LIBRARY_VARIABLE", "Library",
    "LibraryError", "LibraryVersionWarning", "Profile", "ProfileError", "START_LINE", "Transport",
    "default_library", "engine_bytes", "finish_after_rulex", "is_core_numeric_separator",
    "normalize_numeric", "split_for_synthesis",
]
