"""How a HostClient reaches the host: its process and its two named pipes.

The protocol (start line, pipe names, commands, events, shutdown) lives in
HostClient; a transport only moves bytes. WindowsTransport does so with
kernel32 in the client's own process; RelayTransport asks a relay program,
which lets the protocol be driven from where no Windows process is."""

import abc
import threading
import time
from typing import Optional


class Transport(abc.ABC):
    """One run of the host, from start to exit."""

    @abc.abstractmethod
    def start(self, exe_path: str) -> int:
        """Starts the host with its standard output and error captured and
        returns its process ID."""

    @abc.abstractmethod
    def stdout_line(self, timeout: Optional[float]) -> Optional[str]:
        """The next line of the host's standard output, without its line end;
        None once the output has ended. Raises TimeoutError."""

    @abc.abstractmethod
    def stderr_text(self, timeout: Optional[float]) -> str:
        """What the host wrote on standard error, once that stream has ended
        (or what came within `timeout` seconds)."""

    @abc.abstractmethod
    def wait(self, timeout: Optional[float]) -> Optional[int]:
        """The host's exit status, or None while it still runs after `timeout`
        seconds."""

    @abc.abstractmethod
    def kill(self) -> None:
        """Ends the host at once."""

    @abc.abstractmethod
    def open_pipes(self, input_name: str, output_name: str) -> None:
        """Opens the output pipe for reading, in message read mode, then the
        input pipe for writing. Raises OSError naming the pipe."""

    @abc.abstractmethod
    def write(self, message: bytes) -> None:
        """Writes one message on the input pipe in one write."""

    @abc.abstractmethod
    def read(self) -> Optional[bytes]:
        """The next whole message from the output pipe; None once the host has
        closed it."""

    @abc.abstractmethod
    def close_input(self) -> None:
        """Closes the input pipe, which tells the host to finish and exit."""

    @abc.abstractmethod
    def close(self) -> None:
        """Releases everything; a host still running is ended."""


class CapturedStream:
    """The bytes a process writes on one stream, fed as they arrive and read
    back as lines (UTF-8, the host's encoding for its lines)."""

    def __init__(self):
        self._changed = threading.Condition()
        self._data = bytearray()
        self._position = 0
        self._ended = False

    def feed(self, data: bytes) -> None:
        with self._changed:
            self._data += data
            self._changed.notify_all()

    def end(self) -> None:
        with self._changed:
            self._ended = True
            self._changed.notify_all()

    @staticmethod
    def _decode(data) -> str:
        return bytes(data).decode("utf-8", "replace")

    def next_line(self, timeout: Optional[float]) -> Optional[str]:
        with self._changed:
            if not self._changed.wait_for(
                    lambda: self._ended or self._data.find(b"\n", self._position) >= 0, timeout):
                raise TimeoutError(f"no line within {timeout} s")
            end = self._data.find(b"\n", self._position)
            if end < 0:  # ended: the rest, if any, is a last line without "\n"
                if self._position == len(self._data):
                    return None
                end = len(self._data)
            line = self._data[self._position:end]
            self._position = min(end + 1, len(self._data))
            return self._decode(line).rstrip("\r")

    def text(self, timeout: Optional[float]) -> str:
        with self._changed:
            self._changed.wait_for(lambda: self._ended, timeout)
            return self._decode(self._data)


def remaining(deadline: Optional[float]) -> Optional[float]:
    """Seconds left until a time.monotonic() deadline (None: no limit)."""
    return None if deadline is None else max(0.0, deadline - time.monotonic())
