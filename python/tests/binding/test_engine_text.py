"""engine_bytes: every text finish_after_rulex gives is encodable, with the
bytes of KOI8-R (RFC 1489)."""

import pytest

import tarnwick


def test_every_finished_character_has_a_koi8_r_byte(library):
    every_unit = "".join(chr(code) for code in range(1, 0x10000)
                         if not 0xD800 <= code <= 0xDFFF)
    finished = tarnwick.finish_after_rulex(every_unit + "\U0001F600", library=library)
    assert len(tarnwick.engine_bytes(finished)) == len(finished)


@pytest.mark.parametrize("text,expected", [
    ("Привет", bytes([0xF0, 0xD2, 0xC9, 0xD7, 0xC5, 0xD4])),
    ("ёЁ", bytes([0xA3, 0xB3])),
    ("в\x1fдоме, 10:30!", b"\xd7\x1f\xc4\xcf\xcd\xc5, 10:30!"),
])
def test_engine_bytes(text, expected):
    assert tarnwick.engine_bytes(text) == expected


def test_unfinished_text_is_refused_with_its_place():
    with pytest.raises(UnicodeEncodeError, match="position 4"):
        tarnwick.engine_bytes("дом \u2116 5")
