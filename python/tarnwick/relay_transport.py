"""A transport through a relay program: a Windows program (run under Wine
where there is no Windows) that starts the host, opens its pipes and passes
everything on over its standard input and output in frames. It lets the
client's protocol be exercised against the real host from Linux.

A frame is a 32-bit little-endian length and that many bytes, the first of
which names its kind; the relay's source lists the kinds."""

import os
import queue
import struct
import subprocess
import threading
from typing import Mapping, Optional, Sequence

from .transport import CapturedStream, Transport

_REPLY_TIMEOUT = 60.0


def wine_path(path: str) -> str:
    """A Linux path as Wine's programs see it: "/a/b" is "Z:\\a\\b". A
    Windows path ("C:\\..." or "\\\\server\\...") stays as it is."""
    if path[1:3] == ":\\" or path.startswith("\\\\"):
        return path
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class RelayTransport(Transport):
    """`command` starts the relay (for example the Wine loader and the relay's
    .exe); `environment` is the relay's environment, which the host inherits."""

    def __init__(self, command: Sequence[str], environment: Optional[Mapping[str, str]] = None):
        self._command = list(command)
        self._environment = dict(environment) if environment is not None else None
        self._relay: Optional[subprocess.Popen] = None
        self._request_lock = threading.Lock()
        self._replies: "queue.Queue" = queue.Queue()
        self._messages: "queue.Queue" = queue.Queue()
        self._stdout = CapturedStream()
        self._stderr = CapturedStream()
        self._exit_status: Optional[int] = None
        self._exited = threading.Event()
        self._relay_errors = CapturedStream()
        self._threads = []

    # ---- the relay -------------------------------------------------------

    def _launch(self) -> None:
        self._relay = subprocess.Popen(self._command, stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                       env=self._environment)
        for target in (self._read_frames, self._read_relay_errors):
            thread = threading.Thread(target=target, daemon=True)
            thread.start()
            self._threads.append(thread)

    def _read_relay_errors(self) -> None:
        for line in self._relay.stderr:
            self._relay_errors.feed(line)
        self._relay_errors.end()

    def _read_frames(self) -> None:
        stream = self._relay.stdout
        while True:
            header = stream.read(4)
            if len(header) < 4:
                break
            (size,) = struct.unpack("<I", header)
            frame = stream.read(size)
            if size == 0 or len(frame) < size:
                break
            self._dispatch(frame[:1], frame[1:])
        # The relay is gone: whatever was still awaited ends here.
        self._stdout.end()
        self._stderr.end()
        self._messages.put(None)
        self._replies.put((b"F", b"the relay ended"))
        self._exited.set()

    def _dispatch(self, kind: bytes, payload: bytes) -> None:
        if kind in (b"K", b"F"):
            self._replies.put((kind, payload))
        elif kind == b"O":
            self._stdout.feed(payload)
        elif kind == b"o":
            self._stdout.end()
        elif kind == b"E":
            self._stderr.feed(payload)
        elif kind == b"e":
            self._stderr.end()
        elif kind == b"X":
            self._exit_status = int(payload)
            self._exited.set()
        elif kind == b"M":
            self._messages.put(payload)
        elif kind == b"m":
            self._messages.put(OSError(payload.decode("utf-8", "replace")) if payload else None)

    def _request(self, kind: bytes, payload: bytes = b"") -> bytes:
        with self._request_lock:
            frame = kind + payload
            try:
                self._relay.stdin.write(struct.pack("<I", len(frame)) + frame)
                self._relay.stdin.flush()
            except (BrokenPipeError, ValueError):
                raise OSError("the relay has ended" + self._relay_note()) from None
            try:
                answer, text = self._replies.get(timeout=_REPLY_TIMEOUT)
            except queue.Empty:
                raise OSError(f"the relay did not answer within {_REPLY_TIMEOUT} s") from None
        if answer == b"F":
            raise OSError(text.decode("utf-8", "replace") + self._relay_note())
        return text

    def _relay_note(self) -> str:
        if self._relay.poll() is None:
            return ""
        errors = self._relay_errors.text(5.0).strip()
        return f" (the relay ended with status {self._relay.returncode}" + (
            f": {errors[-2000:]}" if errors else "") + ")"

    def system_error_text(self, code: int) -> str:
        """The system's text for an error code, worded as the host words it."""
        if self._relay is None:
            self._launch()
        return self._request(b"T", str(code).encode()).decode("utf-8")

    # ---- Transport -------------------------------------------------------

    def start(self, exe_path: str) -> int:
        self._launch()
        return int(self._request(b"S", wine_path(os.fspath(exe_path)).encode("utf-8")))

    def stdout_line(self, timeout):
        return self._stdout.next_line(timeout)

    def stderr_text(self, timeout):
        return self._stderr.text(timeout)

    def wait(self, timeout):
        self._exited.wait(timeout)
        return self._exit_status

    def kill(self):
        if self._relay is not None and self._relay.poll() is None and not self._exited.is_set():
            self._request(b"Q")

    def open_pipes(self, input_name: str, output_name: str) -> None:
        self._request(b"C", f"{input_name}\n{output_name}".encode("utf-8"))

    def write(self, message: bytes) -> None:
        self._request(b"W", bytes(message))

    def read(self) -> Optional[bytes]:
        item = self._messages.get()
        if isinstance(item, OSError):
            self._messages.put(item)
            raise item
        if item is None:
            self._messages.put(None)  # every later read ends too
        return item

    def close_input(self) -> None:
        self._request(b"I")

    def close(self) -> None:
        if self._relay is None:
            return
        if self._relay.stdin and not self._relay.stdin.closed:
            try:
                self._relay.stdin.close()  # the relay ends the host and itself
            except BrokenPipeError:
                pass
        self._relay.wait()
        for thread in self._threads:
            thread.join()
