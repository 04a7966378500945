"""What a speech sequence holds besides text, and what a Speech session
hands back."""

from dataclasses import dataclass
from typing import Union


@dataclass(frozen=True)
class Break:
    """A pause of `ms` milliseconds inside a speech sequence."""
    ms: int

    def __post_init__(self):
        if isinstance(self.ms, bool) or not isinstance(self.ms, int):
            raise TypeError(f"Break.ms must be int, not {type(self.ms).__name__}")
        if self.ms < 0:
            raise ValueError(f"Break.ms is {self.ms}; a pause cannot be negative")


@dataclass(frozen=True)
class SpeechAudio:
    """A piece of the engine's audio for an utterance, as the engine made it."""
    data: bytes
    utterance: int


@dataclass(frozen=True)
class SpeechPause:
    """Silence of `ms` milliseconds for the player to insert: a Break, or the
    pause that follows a chunk of text."""
    ms: int
    utterance: int


@dataclass(frozen=True)
class MarkReached:
    """The caller's index mark: every piece of audio of the text before it has
    been handed out."""
    mark: int
    utterance: int


@dataclass(frozen=True)
class UtteranceDone:
    """The utterance was spoken to its end; every one of its marks was reached."""
    utterance: int


@dataclass(frozen=True)
class UtteranceCancelled:
    """The utterance was cancelled (or the session closed) before its end was
    handed out."""
    utterance: int


@dataclass(frozen=True)
class UtteranceFailed:
    """The utterance could not be spoken to its end: its host died or hung
    while speaking it, or the host is not being started again."""
    utterance: int
    reason: str


@dataclass(frozen=True)
class HostRestarted:
    """A new host runs, with every setting replayed; `reason` tells how the
    one before it ended."""
    reason: str


SpeechEvent = Union[SpeechAudio, SpeechPause, MarkReached, UtteranceDone, UtteranceCancelled,
                    UtteranceFailed, HostRestarted]
