"""Explained preparation: every change preparing made, the profile entry or
built-in rule behind it, and where each prepared character came from, with
Python indices."""

import json
from dataclasses import dataclass
from typing import Iterator, List, Optional, Sequence, Tuple, overload

from . import _utf16

Span = Tuple[int, int]


@dataclass(frozen=True)
class Cause:
    """A profile entry (`list`, `index`, `key`, `value`) or a built-in
    `rule` ("markup", "consonant-only word", "stress mark", ...)."""

    rule: Optional[str] = None
    list: Optional[str] = None
    index: Optional[int] = None
    key: Optional[str] = None
    value: Optional[str] = None

    def __str__(self) -> str:
        if self.rule is not None:
            return self.rule
        text = f'{self.list}[{self.index}] "{self.key}"'
        if self.list not in ("prepositions", "postpositions"):
            text += f' \u2192 "{self.value}"'
        return text


@dataclass(frozen=True)
class Change:
    """One change of one step. `replaced` is its span of the step's input,
    holding `was`; `replacement` its span of the step's output, holding
    `now`; `source` the span of the text given to explain() it stands for.
    `causes` are in the order they applied (several when later entries
    rewrote what earlier ones wrote). `pass_number` is the step's place in
    the run: the changes of one pass, applied in order to the text the pass
    before left, give the text that pass leaves."""

    step: str
    pass_number: int
    source: Span
    replaced: Span
    was: str
    replacement: Span
    now: str
    causes: Tuple[Cause, ...]

    def __str__(self) -> str:
        causes = ", then ".join(str(cause) for cause in self.causes)
        if len(self.causes) != 1 or self.causes[0].rule is not None:
            causes += f': "{self.was}" \u2192 "{self.now}"'
        return f"{self.step}: {causes} at {self.source[0]}\u2013{self.source[1]}"


class _Indices:
    """Python indices of the UTF-16 offsets into a text: an offset between
    the halves of a character beyond U+FFFF counts as that character's start
    for a span's start and its end for a span's end."""

    def __init__(self, text: str):
        self._start: List[int] = []
        for index, character in enumerate(text):
            self._start.append(index)
            if ord(character) > 0xFFFF:
                self._start.append(index)
        self._start.append(len(text))
        self._middle = {offset for offset in range(1, len(self._start))
                        if self._start[offset] == self._start[offset - 1]}

    def span(self, begin: int, end: int) -> Span:
        return (self._start[begin], self._start[end] + (1 if end in self._middle else 0))


def _cause(data: dict) -> Cause:
    return Cause(rule=data.get("rule"), list=data.get("list"), index=data.get("index"),
                 key=data.get("key"), value=data.get("value"))


class Explanation(Sequence[Change]):
    """The changes of an explained preparation, in pipeline order; also
    `prepared` (what Profile.prepare gives) and `origins`: for every
    character of `prepared`, the span of the input it came from."""

    def __init__(self, text: str, document: str):
        data = json.loads(document)
        self.text = text
        self.prepared: str = data["prepared"]
        input_indices = _Indices(text)
        changes: List[Change] = []
        current = text  # the input of the pass being read
        raw = data["changes"]
        first = 0
        while first < len(raw):
            number = raw[first]["pass"]
            last = first
            while last < len(raw) and raw[last]["pass"] == number:
                last += 1
            units = current.encode(_utf16.CODEC, "surrogatepass")
            pieces: List[bytes] = []
            copied = 0
            for change in raw[first:last]:
                begin, end = change["from"]
                pieces.append(units[2 * copied:2 * begin])
                pieces.append(change["now"].encode(_utf16.CODEC, "surrogatepass"))
                copied = end
            pieces.append(units[2 * copied:])
            following = b"".join(pieces).decode(_utf16.CODEC, "surrogatepass")
            before, after = _Indices(current), _Indices(following)
            for change in raw[first:last]:
                changes.append(Change(
                    step=change["step"], pass_number=number,
                    source=input_indices.span(*change["source"]),
                    replaced=before.span(*change["from"]), was=change["was"],
                    replacement=after.span(*change["to"]), now=change["now"],
                    causes=tuple(_cause(cause) for cause in change["causes"])))
            current = following
            first = last
        self.changes: Tuple[Change, ...] = tuple(changes)
        origins = data["origins"]
        # One span for each character: that of its first unit.
        self.origins: List[Span] = []
        offset = 0
        for character in self.prepared:
            self.origins.append(input_indices.span(*origins[offset]))
            offset += _utf16.unit_count(character)

    @overload
    def __getitem__(self, index: int) -> Change: ...

    @overload
    def __getitem__(self, index: slice) -> Sequence[Change]: ...

    def __getitem__(self, index):
        return self.changes[index]

    def __len__(self) -> int:
        return len(self.changes)

    def __iter__(self) -> Iterator[Change]:
        return iter(self.changes)

    def __str__(self) -> str:
        return "\n".join(str(change) for change in self.changes)
