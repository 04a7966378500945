"""The transport on Windows: the host as a child process, its pipes opened
with kernel32 in this process."""

import ctypes
import os
import subprocess
import threading
from ctypes import wintypes
from typing import Optional

from .transport import CapturedStream, Transport

_GENERIC_READ = 0x80000000
_GENERIC_WRITE = 0x40000000
# Changing the read mode of a pipe needs this right beside reading.
_FILE_WRITE_ATTRIBUTES = 0x0100
_OPEN_EXISTING = 3
_PIPE_READMODE_MESSAGE = 0x2
_ERROR_BROKEN_PIPE = 109
_ERROR_MORE_DATA = 234
_ERROR_PIPE_NOT_CONNECTED = 233
_INVALID_HANDLE_VALUE = ctypes.c_void_p(-1).value
_READ_SIZE = 65536


def _kernel32():
    # A library object of our own, so that the prototypes set here do not
    # change those other modules use through ctypes.windll.kernel32.
    kernel32 = ctypes.WinDLL("kernel32", use_last_error=True)
    kernel32.CreateFileW.restype = wintypes.HANDLE
    kernel32.CreateFileW.argtypes = [wintypes.LPCWSTR, wintypes.DWORD, wintypes.DWORD,
                                     wintypes.LPVOID, wintypes.DWORD, wintypes.DWORD,
                                     wintypes.HANDLE]
    kernel32.SetNamedPipeHandleState.restype = wintypes.BOOL
    kernel32.SetNamedPipeHandleState.argtypes = [wintypes.HANDLE, wintypes.LPDWORD,
                                                 wintypes.LPDWORD, wintypes.LPDWORD]
    kernel32.ReadFile.restype = wintypes.BOOL
    kernel32.ReadFile.argtypes = [wintypes.HANDLE, wintypes.LPVOID, wintypes.DWORD,
                                  wintypes.LPDWORD, wintypes.LPVOID]
    kernel32.WriteFile.restype = wintypes.BOOL
    kernel32.WriteFile.argtypes = [wintypes.HANDLE, wintypes.LPCVOID, wintypes.DWORD,
                                   wintypes.LPDWORD, wintypes.LPVOID]
    kernel32.CloseHandle.restype = wintypes.BOOL
    kernel32.CloseHandle.argtypes = [wintypes.HANDLE]
    return kernel32


def _error(what: str) -> OSError:
    code = ctypes.get_last_error()
    return OSError(f"{what}: {ctypes.FormatError(code).strip()} (error {code})")


class WindowsTransport(Transport):
    def __init__(self):
        self._kernel32 = _kernel32()
        self._process: Optional[subprocess.Popen] = None
        self._stdout = CapturedStream()
        self._stderr = CapturedStream()
        self._pumps = []
        self._input = None
        self._output = None

    def start(self, exe_path: str) -> int:
        self._process = subprocess.Popen(
            [exe_path], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, cwd=os.path.dirname(os.path.abspath(exe_path)),
            creationflags=subprocess.CREATE_NO_WINDOW)
        for stream, captured in ((self._process.stdout, self._stdout),
                                 (self._process.stderr, self._stderr)):
            pump = threading.Thread(target=self._pump, args=(stream, captured), daemon=True)
            pump.start()
            self._pumps.append(pump)
        return self._process.pid

    @staticmethod
    def _pump(stream, captured: CapturedStream) -> None:
        while True:
            data = stream.read1(_READ_SIZE)
            if not data:
                break
            captured.feed(data)
        captured.end()

    def stdout_line(self, timeout):
        return self._stdout.next_line(timeout)

    def stderr_text(self, timeout):
        return self._stderr.text(timeout)

    def wait(self, timeout):
        try:
            return self._process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def kill(self):
        if self._process is not None and self._process.poll() is None:
            self._process.kill()

    def open_pipes(self, input_name: str, output_name: str) -> None:
        self._output = self._open(output_name, _GENERIC_READ | _FILE_WRITE_ATTRIBUTES)
        mode = wintypes.DWORD(_PIPE_READMODE_MESSAGE)
        if not self._kernel32.SetNamedPipeHandleState(self._output, ctypes.byref(mode), None,
                                                      None):
            raise _error(f"{output_name}: message read mode")
        self._input = self._open(input_name, _GENERIC_WRITE)

    def _open(self, name: str, access: int):
        handle = self._kernel32.CreateFileW(name, access, 0, None, _OPEN_EXISTING, 0, None)
        if handle is None or handle == _INVALID_HANDLE_VALUE:
            raise _error(name)
        return handle

    def write(self, message: bytes) -> None:
        written = wintypes.DWORD()
        if not self._kernel32.WriteFile(self._input, message, len(message),
                                        ctypes.byref(written), None):
            raise _error("writing to the host's input pipe")

    def read(self) -> Optional[bytes]:
        parts = []
        buffer = ctypes.create_string_buffer(_READ_SIZE)
        while True:
            count = wintypes.DWORD()
            if self._kernel32.ReadFile(self._output, buffer, _READ_SIZE, ctypes.byref(count),
                                       None):
                parts.append(buffer.raw[:count.value])
                return b"".join(parts)
            code = ctypes.get_last_error()
            if code == _ERROR_MORE_DATA:  # the rest of this message follows
                parts.append(buffer.raw[:count.value])
                continue
            if code in (_ERROR_BROKEN_PIPE, _ERROR_PIPE_NOT_CONNECTED):
                return None
            raise _error("reading the host's output pipe")

    def close_input(self) -> None:
        if self._input is not None:
            self._kernel32.CloseHandle(self._input)
            self._input = None

    def close(self) -> None:
        self.close_input()
        self.kill()
        if self._process is not None:
            self._process.wait()
        for pump in self._pumps:
            pump.join()
        # Only now: no read can be under way once the host has ended.
        if self._output is not None:
            self._kernel32.CloseHandle(self._output)
            self._output = None
