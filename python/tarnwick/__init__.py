"""Tarnwick for Python: the text preparation library Tarnwick_helper through
ctypes, and a client of the engine host brivox_trel."""

from ._version import __version__
from .engine_text import ENGINE_ENCODING, engine_bytes
from .explanation import Cause, Change, Explanation
from .host_client import (CANCEL_INDEX, START_LINE, Audio, Done, HostClient, HostProtocolError,
                          HostStartError, Index)
from .library import (FILE_NAME, LIBRARY_VARIABLE, Library, LibraryError, LibraryVersionWarning,
                      default_library)
from .profile import Profile, ProfileError
from .speech import Speech
from .speech_events import (Break, HostRestarted, MarkReached, SpeechAudio, SpeechEvent,
                            SpeechPause, UtteranceCancelled, UtteranceDone, UtteranceFailed)
from .speech_text import SplitSettings
from .text_functions import (Chunk, finish_after_rulex, is_core_numeric_separator,
                             normalize_numeric, split_for_synthesis)
from .transport import Transport

__all__ = [
    "Audio", "Break", "CANCEL_INDEX", "Cause", "Change", "Chunk", "Done", "ENGINE_ENCODING",
    "Explanation", "FILE_NAME",
    "HostClient", "HostProtocolError", "HostRestarted", "HostStartError", "Index",
    "LIBRARY_VARIABLE", "Library", "LibraryError", "LibraryVersionWarning", "MarkReached",
    "Profile", "ProfileError", "START_LINE", "Speech", "SpeechAudio", "SpeechEvent",
    "SpeechPause", "SplitSettings", "Transport", "UtteranceCancelled", "UtteranceDone",
    "UtteranceFailed", "default_library", "engine_bytes", "finish_after_rulex",
    "is_core_numeric_separator", "normalize_numeric", "split_for_synthesis",
]
