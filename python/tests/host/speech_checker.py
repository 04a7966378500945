"""An independent check of every rule a Speech session promises, applied to
every event it hands out, with the stand-in engine's paced audio attributed
by its bytes.

The stand-in engine (BRIVOX_FAKE_SPEED) answers each text with pieces that
start with a tag: the FNV-1a hash of the text's bytes, the piece's number and
the count of pieces; the rest is a pattern of the hash and the number. So
each utterance's events can be predicted exactly from its sequence: the audio
of each chunk piece by piece, then the chunk's pause, the marks and Breaks in
their places. The events an utterance gets must be a prefix of that list, the
whole list when it ends done."""

import struct
from typing import Dict, List, Sequence, Union

import tarnwick
from tarnwick import (Break, HostRestarted, MarkReached, SpeechAudio, SpeechPause,
                      UtteranceCancelled, UtteranceDone, UtteranceFailed)

SAMPLE_RATE = 22050
PIECE_SAMPLES = 1024
TAG_BYTES = 8
DEFAULT_MS_PER_BYTE = 40
ENDINGS = (UtteranceDone, UtteranceCancelled, UtteranceFailed)


def fnv1a(data: bytes) -> int:
    value = 2166136261
    for byte in data:
        value = ((value ^ byte) * 16777619) & 0xFFFFFFFF
    return value


def piece_sizes(text: bytes, ms_per_byte: int = DEFAULT_MS_PER_BYTE) -> List[int]:
    """The byte size of each piece the stand-in makes for a text."""
    total = (len(text) * ms_per_byte * SAMPLE_RATE + 999) // 1000
    sizes = []
    made = 0
    while made < total:
        samples = max(min(PIECE_SAMPLES, total - made), TAG_BYTES // 2)
        made += samples
        sizes.append(2 * samples)
    return sizes


def paced_piece(text_hash: int, number: int, count: int, size: int) -> bytes:
    tag = struct.pack("<IHH", text_hash, number & 0xFFFF, count & 0xFFFF)
    start = text_hash + 7 * number
    return tag + bytes((start + i) & 0xFF for i in range(TAG_BYTES, size))


def piece_tag(data: bytes):
    """(text hash, number, count) of a piece of paced audio."""
    return struct.unpack_from("<IHH", data)


def expected_events(sequence: Sequence[Union[str, int, Break]], profile: tarnwick.Profile,
                    split: tarnwick.SplitSettings = tarnwick.SplitSettings(),
                    ms_per_byte: int = DEFAULT_MS_PER_BYTE) -> list:
    """What an utterance of `sequence` hands out when it is spoken to its end:
    ("audio", text, number, count, size), ("pause", ms) and ("mark", mark)."""
    events = []
    for item in sequence:
        if isinstance(item, Break):
            if item.ms > 0:
                events.append(("pause", item.ms))
        elif isinstance(item, int):
            events.append(("mark", item))
        else:
            finished = tarnwick.finish_after_rulex(profile.prepare(item),
                                                   library=profile.library)
            for chunk in tarnwick.split_for_synthesis(finished, *split, library=profile.library):
                text = tarnwick.engine_bytes(chunk.text.strip(" \t\r\n"))
                if text:
                    sizes = piece_sizes(text, ms_per_byte)
                    events.extend(("audio", text, number, len(sizes), size)
                                  for number, size in enumerate(sizes))
                if chunk.pause > 0:
                    events.append(("pause", chunk.pause))
    return events


class _Utterance:
    def __init__(self, expected: list):
        self.expected = expected
        self.position = 0
        self.ending = None


class SpeechChecker:
    """Feed it every utterance spoken (spoken()) and every event handed out
    (check()); finish() checks that every utterance ended. A rule broken
    raises AssertionError naming the event."""

    def __init__(self, profile: tarnwick.Profile,
                 split: tarnwick.SplitSettings = tarnwick.SplitSettings(),
                 ms_per_byte: int = DEFAULT_MS_PER_BYTE):
        self._profile = profile
        self._split = split
        self._ms_per_byte = ms_per_byte
        self._utterances: Dict[int, _Utterance] = {}
        self._hashes: Dict[bytes, int] = {}
        self._last_utterance = 0
        self.endings: Dict[int, object] = {}
        self.restarts: List[str] = []
        self.audio_bytes = 0

    def spoken(self, number: int, sequence) -> None:
        assert number not in self._utterances, f"utterance number {number} given twice"
        self._utterances[number] = _Utterance(
            expected_events(sequence, self._profile, self._split, self._ms_per_byte))

    def expected(self, number: int) -> list:
        return self._utterances[number].expected

    def check(self, event, floor: int = 0) -> None:
        """`floor`: every utterance below it was cancelled before this event
        was taken, so none of its audio, pauses or marks may come."""
        if isinstance(event, HostRestarted):
            self.restarts.append(event.reason)
            return
        number = event.utterance
        utterance = self._utterances.get(number)
        assert utterance is not None, f"{event!r}: no such utterance was spoken"
        assert number >= self._last_utterance, (
            f"{event!r} after an event of utterance {self._last_utterance}")
        self._last_utterance = number
        assert utterance.ending is None, f"{event!r} after the end {utterance.ending!r}"
        if isinstance(event, ENDINGS):
            utterance.ending = event
            self.endings[number] = event
            if isinstance(event, UtteranceDone):
                missing = utterance.expected[utterance.position:]
                assert not missing, f"{event!r}, but {len(missing)} events never came: " \
                                    f"{_describe(missing[0])} first"
            return
        assert number >= floor, f"{event!r} handed out after its utterance was cancelled"
        assert utterance.position < len(utterance.expected), \
            f"{event!r} after every expected event of the utterance"
        expected = utterance.expected[utterance.position]
        utterance.position += 1
        if isinstance(event, SpeechAudio):
            self.audio_bytes += len(event.data)
            assert expected[0] == "audio", \
                f"audio {_tag_text(event.data)} where {_describe(expected)} was due"
            _, text, piece, count, size = expected
            wanted = paced_piece(fnv1a(text), piece, count, size)
            assert event.data == wanted, (
                f"utterance {number}: audio {_tag_text(event.data)} where {_describe(expected)} "
                "was due")
        else:
            got = {SpeechPause: ("pause", getattr(event, "ms", None)),
                   MarkReached: ("mark", getattr(event, "mark", None))}.get(type(event))
            assert got is not None, f"an unknown event {event!r}"
            assert expected == got, f"{event!r} where {_describe(expected)} was due"

    def finish(self) -> None:
        """Every utterance spoken has ended."""
        open_ones = [number for number, utterance in self._utterances.items()
                     if utterance.ending is None]
        assert not open_ones, f"utterances never ended: {open_ones[:20]}"

    def count(self, kind) -> int:
        return sum(1 for ending in self.endings.values() if isinstance(ending, kind))


def _tag_text(data: bytes) -> str:
    if len(data) < TAG_BYTES:
        return f"of {len(data)} bytes"
    text_hash, number, count = piece_tag(data)
    return f"piece {number}/{count} of text {text_hash:08x} ({len(data)} bytes)"


def _describe(expected) -> str:
    if expected[0] == "audio":
        _, text, number, count, size = expected
        return f"piece {number}/{count} of text {fnv1a(text):08x} {text!r} ({size} bytes)"
    return f"{expected[0]} {expected[1]}"
