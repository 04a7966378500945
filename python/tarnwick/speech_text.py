"""A speech sequence turned into what a Speech session works through: engine
texts to send, and the caller's marks and pauses between them.

Each text goes through the profile's preparation, the stress lexicon, the
finishing step and the split; each chunk becomes the engine's bytes (KOI8-R),
followed by its pause."""

from typing import Callable, List, NamedTuple, Optional, Sequence, Tuple, Union

from .engine_text import engine_bytes
from .profile import Profile
from .speech_events import Break
from .text_functions import Chunk, finish_after_rulex, split_for_synthesis

# The longest engine text one "speakText" command carries: its base64 and the
# rest of the command stay within the host's 32768-byte read.
MAX_ENGINE_TEXT_BYTES = 24000
# Blanks at the edges of a chunk carry nothing for the engine.
_EDGE_BLANKS = b" \t\r\n"


class SplitSettings(NamedTuple):
    """Where texts are cut for the engine, and the pauses after the cuts (see
    split_for_synthesis); by default no address, abbreviation or number is
    cut, so none gets a pause inside."""
    primary_breaks: str = ".?!"
    primary_pause: int = 400
    secondary_breaks: str = ",;:"
    secondary_pause: int = 200
    accept_decimal_marks: bool = True
    keep_words: bool = True


class EngineText(NamedTuple):
    """Bytes to speak: one "speakText" command."""
    data: bytes


class Mark(NamedTuple):
    """The caller's index mark."""
    mark: int


class Pause(NamedTuple):
    """Silence, in milliseconds (never 0)."""
    ms: int


Part = Union[EngineText, Mark, Pause]
Lexicon = Callable[[str], str]


def _fitting_pieces(data: bytes) -> List[bytes]:
    """`data` in pieces of at most MAX_ENGINE_TEXT_BYTES, cut after the last
    space that fits (anywhere, when a piece holds none)."""
    pieces = []
    start = 0
    while len(data) - start > MAX_ENGINE_TEXT_BYTES:
        end = data.rfind(b" ", start, start + MAX_ENGINE_TEXT_BYTES) + 1
        if end <= start:
            end = start + MAX_ENGINE_TEXT_BYTES
        pieces.append(data[start:end].strip(_EDGE_BLANKS))
        start = end
    pieces.append(data[start:].strip(_EDGE_BLANKS))
    return [piece for piece in pieces if piece]


class SequencePreparer:
    """Turns speech sequences into parts with one profile, lexicon and split."""

    def __init__(self, profile: Profile, lexicon: Optional[Lexicon], split: SplitSettings):
        self._profile = profile
        self._lexicon = lexicon
        self._split_settings = split

    @property
    def profile(self) -> Profile:
        return self._profile

    def _split(self, finished: str) -> List[Chunk]:
        settings = self._split_settings
        return split_for_synthesis(finished, settings.primary_breaks, settings.primary_pause,
                                   settings.secondary_breaks, settings.secondary_pause,
                                   settings.accept_decimal_marks, settings.keep_words,
                                   library=self._profile.library)

    def _text_parts(self, text: str, prepared_texts: List[Tuple[str, str]]) -> List[Part]:
        prepared = self._profile.prepare(text)
        prepared_texts.append((text, prepared))
        if self._lexicon is not None:
            prepared = self._lexicon(prepared)
            if not isinstance(prepared, str):
                raise TypeError(f"the lexicon returned {type(prepared).__name__}, not str")
        finished = finish_after_rulex(prepared, library=self._profile.library)
        parts: List[Part] = []
        for chunk in self._split(finished):
            parts.extend(EngineText(piece) for piece in _fitting_pieces(engine_bytes(chunk.text)))
            if chunk.pause > 0:
                parts.append(Pause(chunk.pause))
        return parts

    def parts(self, sequence: Sequence[Union[str, int, Break]],
              prepared_texts: Optional[List[Tuple[str, str]]] = None) -> List[Part]:
        """The parts of a sequence of texts, marks (int) and Breaks, in order;
        each text and what preparing made of it go to `prepared_texts`.
        Raises TypeError for anything else, and what preparing a text raises."""
        if prepared_texts is None:
            prepared_texts = []
        if isinstance(sequence, (str, bytes)):
            raise TypeError("a speech sequence is a list of str, int and Break, not a "
                            f"{type(sequence).__name__}")
        parts: List[Part] = []
        for position, item in enumerate(sequence):
            if isinstance(item, str):
                parts.extend(self._text_parts(item, prepared_texts))
            elif isinstance(item, Break):
                if item.ms > 0:
                    parts.append(Pause(item.ms))
            elif isinstance(item, int) and not isinstance(item, bool):
                parts.append(Mark(item))
            else:
                raise TypeError(f"item {position} of the speech sequence is "
                                f"{type(item).__name__}; it must be str, int (a mark) or Break")
        return parts
