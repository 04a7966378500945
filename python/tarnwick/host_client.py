"""A client of the engine host brivox_trel: starts it, speaks its pipe
protocol, and hands the engine's events over as Python objects."""

import base64
import binascii
import json
import os
import queue
import sys
import threading
import time
from dataclasses import dataclass
from typing import Callable, Iterator, List, Optional, Union

from .transport import Transport, remaining

START_LINE = "Server has been started successfully"
# The index the host sends when it reaches a "cancel" command.
CANCEL_INDEX = -2
# The host reads each command with one read of this many bytes.
MAX_COMMAND_BYTES = 32768

_INT_MIN = -(2**31)
_INT_MAX = 2**31 - 1


@dataclass(frozen=True)
class Audio:
    """A chunk of the engine's audio, as the engine delivered it."""
    data: bytes


@dataclass(frozen=True)
class Index:
    """An index mark the engine reached; CANCEL_INDEX after a cancel."""
    value: int


@dataclass(frozen=True)
class Done:
    """The end of speech."""


Event = Union[Audio, Index, Done]


class HostStartError(RuntimeError):
    """The host did not start: `line` is what it printed instead of the start
    line (standard output first, else standard error), `status` its exit
    status (None when it had to be ended)."""

    def __init__(self, message: str, line: Optional[str], status: Optional[int]):
        super().__init__(message)
        self.line = line
        self.status = status


class HostProtocolError(RuntimeError):
    """The host sent a message that is not one of its events."""


def _decode_event(message: bytes) -> Event:
    try:
        if not message.endswith(b"\n"):
            raise ValueError("no line feed at its end")
        fields = json.loads(message.decode("utf-8"))
        if not isinstance(fields, dict) or set(fields) != {"data", "type"}:
            raise ValueError("not an object of data and type")
        kind, data = fields["type"], fields["data"]
        if kind == "audio":
            return Audio(base64.b64decode(data, validate=True))
        if kind == "index":
            return Index(int(data))
        if kind == "done" and data == "":
            return Done()
        raise ValueError(f"unknown type {kind!r}")
    except (ValueError, TypeError, binascii.Error) as error:
        raise HostProtocolError(f"the host sent {message[:200]!r}: {error}") from None


def _default_transport() -> Transport:
    if sys.platform != "win32":
        raise OSError("brivox_trel runs on Windows; elsewhere give HostClient a transport "
                      "(tarnwick.relay_transport.RelayTransport under Wine)")
    from .windows_transport import WindowsTransport
    return WindowsTransport()


def _check_int(value, what: str) -> int:
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{what} must be int, not {type(value).__name__}")
    if not _INT_MIN <= value <= _INT_MAX:
        # The host would turn it into -2147483648 without a word.
        raise ValueError(f"{what} is {value}; the host takes 32-bit values "
                         f"[{_INT_MIN}, {_INT_MAX}]")
    return value


_END = object()


class HostClient:
    """One run of brivox_trel.exe, served to this client.

    Events come from a reader thread: with `callback`, each is passed to it
    on that thread as it arrives; without, they are kept for events() and
    iteration. Use the client as a context manager, or call close()."""

    def __init__(self, exe_path: Union[str, "os.PathLike[str]"],
                 callback: Optional[Callable[[Event], None]] = None, *,
                 transport: Optional[Transport] = None, start_timeout: float = 30.0):
        self._transport = transport if transport is not None else _default_transport()
        self._callback = callback
        self._events: "queue.Queue" = queue.Queue()
        self._ended = False
        self._write_lock = threading.Lock()
        self._failure: Optional[BaseException] = None
        self._lines: List[str] = []
        self._closed = False
        self.exe_path = os.fspath(exe_path)
        try:
            self.process_id = self._transport.start(self.exe_path)
            self._await_start_line(start_timeout)
            self._transport.open_pipes(rf"\\.\pipe\BrivoxInPipe_{self.process_id}",
                                       rf"\\.\pipe\BrivoxOutPipe_{self.process_id}")
        except BaseException:
            self._transport.kill()
            self._transport.close()
            raise
        self._line_reader = threading.Thread(target=self._read_lines, daemon=True,
                                             name="brivox_trel output lines")
        self._line_reader.start()
        self._reader = threading.Thread(target=self._read_events, daemon=True,
                                        name="brivox_trel events")
        self._reader.start()

    # ---- start -----------------------------------------------------------

    def _await_start_line(self, timeout: float) -> None:
        deadline = time.monotonic() + timeout
        try:
            line = self._transport.stdout_line(timeout)
        except TimeoutError:
            self._transport.kill()
            raise HostStartError(f"{self.exe_path} printed no line within {timeout} s; it was "
                                 "ended", None, None) from None
        if line == START_LINE:
            return
        status = self._transport.wait(remaining(deadline))
        if line is None:  # a missing engine is reported on standard error
            errors = self._transport.stderr_text(remaining(deadline)).splitlines()
            line = errors[0] if errors else None
        if status is None:
            self._transport.kill()
            self._transport.wait(None)
        shown = line if line is not None else "(no line)"
        ending = f"exit status {status}" if status is not None else "it was ended"
        raise HostStartError(f"{self.exe_path} did not start: {shown} ({ending})", line, status)

    # ---- reading ---------------------------------------------------------

    def _read_lines(self) -> None:
        while True:
            line = self._transport.stdout_line(None)
            if line is None:
                return
            self._lines.append(line)

    def _deliver(self, item) -> None:
        if self._callback is None or item is _END or isinstance(item, BaseException):
            self._events.put(item)
            return
        if self._failure is None:
            try:
                self._callback(item)
            except BaseException as error:  # raised again by close()
                self._failure = error

    def _read_events(self) -> None:
        try:
            while True:
                message = self._transport.read()
                if message is None:
                    break
                self._deliver(_decode_event(message))
        except (HostProtocolError, OSError) as error:
            self._failure = self._failure or error
            self._deliver(error)
        self._deliver(_END)

    def events(self, timeout: Optional[float] = None) -> Iterator[Event]:
        """The events as they come, until the host closes its output pipe.
        Raises TimeoutError when none comes within `timeout` seconds, and the
        reader's error (HostProtocolError, OSError) where it stopped."""
        if self._callback is not None:
            raise RuntimeError("this client passes its events to its callback")
        while not self._ended:
            try:
                item = self._events.get(timeout=timeout)
            except queue.Empty:
                raise TimeoutError(f"no event from the host within {timeout} s") from None
            if item is _END:
                self._ended = True
                return
            if isinstance(item, BaseException):
                raise item
            yield item

    def __iter__(self) -> Iterator[Event]:
        return self.events()

    def host_lines(self) -> List[str]:
        """What the host printed on standard output after its start line: its
        reports of failures (a command that did not decode, a lost message),
        and at the end the failed read that tells it the input pipe closed."""
        return list(self._lines)

    # ---- commands --------------------------------------------------------

    def _send(self, command: dict) -> None:
        message = json.dumps(command, separators=(",", ":"), ensure_ascii=True).encode("ascii")
        if len(message) > MAX_COMMAND_BYTES:
            raise ValueError(f"the command is {len(message)} bytes; the host reads at most "
                             f"{MAX_COMMAND_BYTES}, so split the text")
        with self._write_lock:
            if self._closed:
                raise ValueError("the client is closed")
            self._transport.write(message)

    def speak(self, data: bytes, index: int) -> None:
        """Speaks `data` (the engine's bytes: see engine_bytes) and tags the
        speech with `index`."""
        if not isinstance(data, (bytes, bytearray, memoryview)):
            raise TypeError(f"data must be bytes, not {type(data).__name__}")
        self._send({"proc": "speakText", "text": base64.b64encode(bytes(data)).decode("ascii"),
                    "index": _check_int(index, "index")})

    def _number(self, proc: str, member: str, value: int) -> None:
        self._send({"proc": proc, member: _check_int(value, member)})

    def set_voice(self, voice: int) -> None:
        self._number("set_voice", "voice", voice)

    def set_rate(self, rate: int) -> None:
        self._number("set_rate", "rate", rate)

    def set_accel(self, accel: int) -> None:
        self._number("set_accel", "accel", accel)

    def set_pitch_min(self, pitch: int) -> None:
        self._number("set_pitch_min", "pitch", pitch)

    def set_pitch_max(self, pitch: int) -> None:
        self._number("set_pitch_max", "pitch", pitch)

    def set_volume(self, volume: int) -> None:
        self._number("set_volume", "volume", volume)

    def set_pause(self, pause: int) -> None:
        self._number("set_pause", "pause", pause)

    def set_interpolation(self, interpolation: int) -> None:
        self._number("set_interpolation", "interpolation", interpolation)

    def set_dictionary(self, dictionary: bool) -> None:
        self._send({"proc": "set_dictionary", "dictionary": bool(dictionary)})

    def enable_decimal_fractions(self, decimal_fractions: bool) -> None:
        self._send({"proc": "enable_decimal_fractions", "decimal_fractions": bool(decimal_fractions)})

    def cancel(self) -> None:
        """Silences audio at once; the host answers Index(CANCEL_INDEX) once
        every command sent before has reached the engine."""
        self._send({"proc": "cancel"})

    # ---- end -------------------------------------------------------------

    def close(self, timeout: float = 30.0) -> Optional[int]:
        """Closes the input pipe and waits for the host to pass on the commands
        still queued and exit; returns its exit status. If it has not ended
        within `timeout` seconds it is ended and TimeoutError is raised. An
        error of the reader or the callback is raised here too."""
        with self._write_lock:
            if self._closed:
                return self._transport.wait(0)
            self._closed = True
        deadline = time.monotonic() + timeout
        try:
            self._transport.close_input()
            status = self._transport.wait(timeout)
            if status is None:
                self._transport.kill()
                raise TimeoutError(f"{self.exe_path} did not end within {timeout} s after its "
                                   "input pipe was closed; it was ended")
            self._reader.join(remaining(deadline))
            self._line_reader.join(remaining(deadline))
        finally:
            self._transport.close()
        if self._failure is not None:
            raise self._failure
        return status

    def __enter__(self) -> "HostClient":
        return self

    def __exit__(self, *exc_info) -> None:
        self.close()
