"""Python text to and from the library's NUL-terminated UTF-16, and Python
string indices to and from UTF-16 offsets (a character beyond U+FFFF is one
Python index but two UTF-16 units)."""

import ctypes
import re
import sys
from typing import Iterable, List

# The library's units are in the machine's byte order.
CODEC = "utf-16-le" if sys.byteorder == "little" else "utf-16-be"
# Lengths and offsets cross the C interface as 32-bit ints.
MAX_UNITS = 2**31 - 2

_ASTRAL = re.compile("[\U00010000-\U0010ffff]")


def require_str(value, what: str) -> str:
    if not isinstance(value, str):
        raise TypeError(f"{what} must be str, not {type(value).__name__}")
    return value


def to_units(text: str, what: str = "text") -> ctypes.Array:
    """A NUL-terminated array of UTF-16 units holding `text`.

    The library reads a text up to its first NUL, so a NUL inside would cut it
    short without notice: that is refused here. Lone surrogates pass through
    unchanged, since the library works on single units."""
    require_str(text, what)
    nul = text.find("\0")
    if nul >= 0:
        raise ValueError(
            f"{what} holds a NUL character at index {nul}; the library ends its texts at the "
            "first NUL, so everything after it would be lost")
    data = text.encode(CODEC, "surrogatepass")
    units = len(data) // 2
    if units > MAX_UNITS:
        raise ValueError(f"{what} is {units} UTF-16 units long; the library takes at most "
                         f"{MAX_UNITS}")
    buffer = (ctypes.c_uint16 * (units + 1))()
    ctypes.memmove(buffer, data, len(data))
    return buffer


def from_units(buffer, length: int) -> str:
    """The first `length` units of a buffer the library wrote."""
    return ctypes.string_at(buffer, 2 * length).decode(CODEC, "surrogatepass")


def unit_count(text: str) -> int:
    return len(text) + len(_ASTRAL.findall(text))


def utf16_offset(text: str, index: int) -> int:
    """The UTF-16 offset of Python index `index` (0 <= index <= len(text))."""
    return index + len(_ASTRAL.findall(text, 0, index))


def python_indices(text: str, offsets: Iterable[int]) -> List[int]:
    """Python indices for ascending UTF-16 offsets into `text`."""
    astral = [match.start() for match in _ASTRAL.finditer(text)]
    indices = []
    passed = 0  # characters beyond U+FFFF wholly before the current offset
    for offset in offsets:
        while passed < len(astral) and astral[passed] + passed + 2 <= offset:
            passed += 1
        if passed < len(astral) and astral[passed] + passed + 1 == offset:
            raise ValueError(
                f"UTF-16 offset {offset} falls between the two halves of "
                f"U+{ord(text[astral[passed]]):X} at index {astral[passed]}")
        indices.append(offset - passed)
    return indices
