"""The library's functions that need no profile, in Python terms: text in
and out as str, and string indices as Python counts them."""

import ctypes
from typing import List, NamedTuple, Optional

from . import _utf16
from .library import Library, resolve

_INT_MIN = -(2**31)
_INT_MAX = 2**31 - 1
# tarnwick_helper_split_for_synthesis_ex's flag: no cut before a letter or a
# digit, nor inside a notation.
_SPLIT_KEEP_WORDS = 1


class Chunk(NamedTuple):
    """One piece of a split text: its characters, the Python index just past
    its end in the whole text, and the pause that follows it."""
    text: str
    end: int
    pause: int


def check_int(value, what: str, low: int = _INT_MIN, high: int = _INT_MAX) -> int:
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{what} must be int, not {type(value).__name__}")
    if not low <= value <= high:
        raise ValueError(f"{what} is {value}; it must lie in [{low}, {high}]")
    return value


def _break_set(characters: str, what: str) -> ctypes.Array:
    # The library cuts after single UTF-16 units: a character beyond U+FFFF,
    # or half of one, would cut inside characters of the text.
    _utf16.require_str(characters, what)
    for index, character in enumerate(characters):
        if ord(character) > 0xFFFF or 0xD800 <= ord(character) <= 0xDFFF:
            raise ValueError(
                f"{what}[{index}] is U+{ord(character):X}; break characters must be single "
                "UTF-16 units (U+0000 to U+FFFF, no surrogates)")
    return _utf16.to_units(characters, what)


def finish_after_rulex(text: str, *, library: Optional[Library] = None) -> str:
    """Cleans stress marks in text that comes back from the stress lexicon and
    reduces it to what KOI8-R can carry (join marks become U+001F)."""
    units = _utf16.to_units(text)
    return resolve(library).text_result(
        "tarnwick_helper_finish_after_rulex", units, expected_units=len(units))


def normalize_numeric(text: str, *, library: Optional[Library] = None) -> str:
    """Writes every separator run between two numbers as one "-"."""
    units = _utf16.to_units(text)
    return resolve(library).text_result(
        "tarnwick_helper_normalize_numeric", units, expected_units=len(units))


def is_core_numeric_separator(text: str, index: int, accept_decimal_marks: bool = False, *,
                              library: Optional[Library] = None) -> bool:
    """Whether the character at Python index `index` (negative counts from the
    end) belongs to a notation that must stay whole: a web address, a
    multi-dot number, ":" or "-" between digits, and with
    accept_decimal_marks also "," or "." between digits."""
    units = _utf16.to_units(text)
    if isinstance(index, bool) or not isinstance(index, int):
        raise TypeError(f"index must be int, not {type(index).__name__}")
    if not -len(text) <= index < len(text):
        raise IndexError(f"index {index} is outside the text of {len(text)} characters")
    if index < 0:
        index += len(text)
    offset = _utf16.utf16_offset(text, index)
    answer = resolve(library).dll.tarnwick_helper_is_core_numeric_separator_ex(
        units, offset, 1 if accept_decimal_marks else 0)
    return answer != 0


def split_for_synthesis(text: str, primary_breaks: str = "", primary_pause: int = 0,
                        secondary_breaks: str = "", secondary_pause: int = 0,
                        accept_decimal_marks: bool = False, keep_words: bool = True, *,
                        library: Optional[Library] = None) -> List[Chunk]:
    """Cuts `text` after each character of `primary_breaks` (pause
    `primary_pause`) and of `secondary_breaks` (pause `secondary_pause`); a
    pause of 0 or less switches its set off. With keep_words (the default) no
    cut falls directly before a letter or a digit, nor inside a number or
    web-address notation, so "www.example.org", "т.е." and "3.14" stay whole;
    without it, it also cuts, with pause 0, after each separator inside such a
    notation, as tarnwick_helper_split_for_synthesis does."""
    units = _utf16.to_units(text)
    primary = _break_set(primary_breaks, "primary_breaks")
    secondary = _break_set(secondary_breaks, "secondary_breaks")
    check_int(primary_pause, "primary_pause")
    check_int(secondary_pause, "secondary_pause")
    split = resolve(library).dll.tarnwick_helper_split_for_synthesis_ex
    arguments = (units, primary, primary_pause, secondary, secondary_pause,
                 1 if accept_decimal_marks else 0, _SPLIT_KEEP_WORDS if keep_words else 0)
    count = split(*arguments, None, None, 0)
    ends = (ctypes.c_int * max(count, 1))()
    pauses = (ctypes.c_int * max(count, 1))()
    if count > 0 and split(*arguments, ends, pauses, count) != count:
        raise RuntimeError("tarnwick_helper_split_for_synthesis_ex counted the same text twice "
                           "differently")
    chunks = []
    start = 0
    for end, pause in zip(_utf16.python_indices(text, ends[:count]), pauses[:count]):
        chunks.append(Chunk(text[start:end], end, pause))
        start = end
    return chunks
