"""Wine's real kernel32 for WindowsTransport on Linux: a stand-in for the
ctypes library object, whose functions hand each call, its arguments by
value, to the kernel32 bridge (tests/python/kernel32_bridge.cpp) under
wine64. The bridge makes the call and answers with the result, the error and
the out-parameters, which are written back where the caller's pointers
point, as the real call would.

The stand-in uses the prototypes the transport sets as ctypes does: a call
is refused unless its function has argtypes, each argument is checked by its
argtype's from_param, and the result is converted by the restype. The
thread's last error is kept as ctypes keeps it (use_last_error=True), and
get_last_error and FormatError, which ctypes has only on Windows, are given
to ctypes by install()."""

import ctypes
import itertools
import os
import signal
import struct
import subprocess
import threading
from typing import Dict, List, Optional

_last_error = threading.local()


def get_last_error() -> int:
    return getattr(_last_error, "code", 0)


def _pack(values) -> bytes:
    parts = []
    for value in values:
        if value is None:
            parts.append(b"n")
        elif isinstance(value, (bytes, bytearray)):
            parts.append(b"b" + struct.pack("<I", len(value)) + bytes(value))
        else:
            parts.append(b"i" + struct.pack("<Q", value & 0xFFFFFFFFFFFFFFFF))
    return b"".join(parts)


def _unpack(data: bytes) -> list:
    values, position = [], 0
    while position < len(data):
        kind = data[position:position + 1]
        position += 1
        if kind == b"i":
            values.append(struct.unpack_from("<q", data, position)[0])
            position += 8
        else:  # b"b"
            (size,) = struct.unpack_from("<I", data, position)
            values.append(data[position + 4:position + 4 + size])
            position += 4 + size
    return values


class BridgeEnded(OSError):
    pass


class Bridge:
    """One kernel32 bridge process; `command` starts it (the Wine loader
    and the bridge's .exe)."""

    def __init__(self, command: List[str], environment: Optional[Dict[str, str]] = None):
        self._process = subprocess.Popen(command, stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                         env=environment)
        self._write_lock = threading.Lock()
        self._waiting_lock = threading.Lock()  # apart, so answers never wait for a write
        self._numbers = itertools.count(1)
        self._waiting: Dict[int, list] = {}
        self._ended = False
        self._errors = b""
        self._reader = threading.Thread(target=self._read_answers, daemon=True)
        self._reader.start()
        self._error_reader = threading.Thread(target=self._read_errors, daemon=True)
        self._error_reader.start()

    @property
    def linux_pid(self) -> int:
        return self._process.pid

    def _read_errors(self) -> None:
        self._errors = self._process.stderr.read()

    def _read_answers(self) -> None:
        stream = self._process.stdout
        while True:
            header = stream.read(4)
            if len(header) < 4:
                break
            (size,) = struct.unpack("<I", header)
            body = stream.read(size)
            (number,) = struct.unpack_from("<Q", body)
            with self._waiting_lock:
                slot = self._waiting.pop(number)
            slot[1] = _unpack(body[8:])
            slot[0].set()
        with self._waiting_lock:
            self._ended = True
            for slot in self._waiting.values():
                slot[0].set()
            self._waiting.clear()

    def call(self, name: str, *arguments) -> list:
        """The result of kernel32's `name`, then the out-parameters, the
        arguments as the bridge's source lists them; the thread's last error
        is the call's."""
        number = next(self._numbers)
        slot = [threading.Event(), None]
        body = struct.pack("<Q", number) + _pack([name.encode("ascii")] + list(arguments))
        with self._waiting_lock:
            if self._ended:
                raise BridgeEnded(f"the kernel32 bridge has ended{self._note()}")
            self._waiting[number] = slot
        with self._write_lock:
            self._process.stdin.write(struct.pack("<I", len(body)) + body)
            self._process.stdin.flush()
        slot[0].wait()
        if slot[1] is None:
            raise BridgeEnded(f"the kernel32 bridge ended during {name}{self._note()}")
        result, code, *outs = slot[1]
        _last_error.code = code
        return [result] + outs

    def _note(self) -> str:
        if self._process.poll() is None:
            return ""
        self._error_reader.join(5)
        return f" (status {self._process.returncode}: {self._errors.decode(errors='replace')})"

    def format_error(self, code: int) -> str:
        """ctypes.FormatError: the system's text, trailing blanks and dots
        removed as ctypes removes them."""
        saved = get_last_error()
        size, text = self.call("FormatMessageW", code)
        _last_error.code = saved
        if not size:
            return "<no description>"
        return text.decode("utf-16-le").rstrip(" \t\r\n.")

    def environment(self) -> Dict[str, str]:
        """The bridge's Windows environment, which a host it starts inherits."""
        _, block = self.call("GetEnvironmentStringsW")
        entries = block.decode("utf-16-le").split("\0")
        return dict(entry.split("=", 1) for entry in entries if entry and entry[0] != "=")

    def library(self) -> "Library":
        return Library(self)

    def kill(self) -> None:
        """Ends the bridge as a crash would: at once, without its cleanup."""
        os.kill(self._process.pid, signal.SIGKILL)
        self._process.wait()
        self._reader.join()

    def close(self) -> None:
        if self._process.stdin and not self._process.stdin.closed:
            try:
                self._process.stdin.close()
            except BrokenPipeError:
                pass
        self._process.wait()
        self._reader.join()


# ---- the functions' arguments as the bridge takes them -------------------

def _target(argument):
    """What a pointer argument points to: byref()'s object, a pointer's
    contents, or the argument itself (an array)."""
    if argument is None:
        return None
    if hasattr(argument, "_obj"):  # byref()
        return argument._obj
    if isinstance(argument, ctypes._Pointer):
        return argument.contents
    return argument


def _handle(value) -> int:
    if isinstance(value, ctypes.c_void_p):
        value = value.value
    return value or 0


def _text(value) -> Optional[bytes]:
    if value is None:
        return None
    if isinstance(value, ctypes.Array):
        value = value.value
    return value.encode("utf-16-le")


def _inheritable(attributes) -> Optional[int]:
    target = _target(attributes)
    if target is None:
        return None
    if target.lpSecurityDescriptor:
        raise NotImplementedError("the bridge sends no security descriptor")
    return int(bool(target.bInheritHandle))


def _nothing(*arguments) -> None:
    if any(argument is not None for argument in arguments):
        raise NotImplementedError("the bridge sends nothing for this argument")


def _set(pointer, value) -> None:
    _target(pointer).value = value


def _read_file(handle, buffer, size, count, overlapped):
    _nothing(overlapped)

    def put(read, data):
        ctypes.memmove(buffer, data, len(data))
        _set(count, read)
    return [_handle(handle), size], put


def _write_file(handle, data, size, count, overlapped):
    _nothing(overlapped)
    return [_handle(handle), bytes(data)[:size]], lambda written: _set(count, written)


def _create_process(application, command_line, process_attributes, thread_attributes,
                    inherit, flags, environment, folder, startup, info):
    _nothing(process_attributes, thread_attributes)
    block = _target(environment)
    extended = _target(startup)
    start = extended.StartupInfo
    if start.lpDesktop or start.lpTitle:
        raise NotImplementedError("the bridge sends only the flags and the standard handles")

    def put(process, thread, process_id, thread_id):
        target = _target(info)
        target.hProcess, target.hThread = process or None, thread or None
        target.dwProcessId, target.dwThreadId = process_id, thread_id
    return [_text(application), _text(command_line), int(bool(inherit)), flags,
            None if block is None else block[:].encode("utf-16-le"), _text(folder),
            start.dwFlags, _handle(start.hStdInput), _handle(start.hStdOutput),
            _handle(start.hStdError), _attribute_lists.get(extended.lpAttributeList)], put


# The handles to inherit that each attribute list (by its address) names:
# the list itself is in this process's memory, where the bridge cannot see
# it, so CreateProcessW sends what was set in it.
_attribute_lists: Dict[int, Optional[bytes]] = {}


def _initialize_attributes(attributes, count, flags, size):
    if flags:
        raise NotImplementedError("the bridge takes no flags here")
    if attributes is not None:
        _attribute_lists[ctypes.addressof(attributes)] = None
    return [None if attributes is None else count], lambda value: _set(size, value)


def _update_attributes(attributes, flags, attribute, value, size, previous, returned):
    _nothing(previous, returned)
    data = ctypes.string_at(value, size)

    def put():
        _attribute_lists[ctypes.addressof(attributes)] = data
    return [attribute, data], put


def _delete_attributes(attributes):
    _attribute_lists.pop(ctypes.addressof(attributes), None)
    return None, None  # nothing for the bridge: its lists live only within its calls


def _set_job_information(job, information_class, information, size):
    limits = _target(information)
    if size != ctypes.sizeof(limits):
        raise ValueError(f"the size given is {size}, not that of {type(limits).__name__}")
    return [_handle(job), information_class, limits.BasicLimitInformation.LimitFlags], None


def _create_pipe(read, write, attributes, size):
    def put(read_end, write_end):
        _set(read, read_end or None)
        _set(write, write_end or None)
    return [_inheritable(attributes), size], put


def _no_job_attributes(attributes, name):
    _nothing(attributes, name)
    return [], None


def _pipe_state(pipe, mode, collection_count, collection_timeout):
    _nothing(collection_count, collection_timeout)
    mode = _target(mode)
    return [_handle(pipe), None if mode is None else mode.value], None


_MARSHAL = {
    "CreateFileW": lambda name, access, share, attributes, disposition, flags, template: (
        [_text(name), access, share, _inheritable(attributes), disposition, flags,
         _handle(template)], None),
    "SetNamedPipeHandleState": _pipe_state,
    "GetNamedPipeServerProcessId": lambda pipe, process_id: (
        [_handle(pipe)], lambda value: _set(process_id, value)),
    "ReadFile": _read_file,
    "WriteFile": _write_file,
    "CloseHandle": lambda handle: ([_handle(handle)], None),
    "CreatePipe": _create_pipe,
    "SetHandleInformation": lambda handle, mask, flags: ([_handle(handle), mask, flags], None),
    "CreateProcessW": _create_process,
    "CreateJobObjectW": _no_job_attributes,
    "SetInformationJobObject": _set_job_information,
    "AssignProcessToJobObject": lambda job, process: ([_handle(job), _handle(process)], None),
    "ResumeThread": lambda thread: ([_handle(thread)], None),
    "WaitForSingleObject": lambda handle, ms: ([_handle(handle), ms], None),
    "GetExitCodeProcess": lambda process, code: (
        [_handle(process)], lambda value: _set(code, value)),
    "TerminateProcess": lambda process, code: ([_handle(process), code], None),
    "InitializeProcThreadAttributeList": _initialize_attributes,
    "UpdateProcThreadAttribute": _update_attributes,
    "DeleteProcThreadAttributeList": _delete_attributes,
}


class _Function:
    def __init__(self, bridge: Bridge, name: str):
        self._bridge = bridge
        self._name = name
        self.argtypes = None
        self.restype = ctypes.c_int

    def __call__(self, *arguments):
        if self.argtypes is None:
            raise TypeError(f"{self._name} has no argtypes: ctypes would pass every integer "
                            "as a C int")
        if len(arguments) != len(self.argtypes):
            raise TypeError(f"{self._name} takes {len(self.argtypes)} arguments "
                            f"({len(arguments)} given)")
        for number, (argtype, argument) in enumerate(zip(self.argtypes, arguments), 1):
            try:
                argtype.from_param(argument)
            except TypeError as error:
                raise ctypes.ArgumentError(f"argument {number}: {error}") from None
        wire, put = _MARSHAL[self._name](*arguments)
        if wire is None:
            return None
        result, *outs = self._bridge.call(self._name, *wire)
        if put is not None:
            put(*outs)
        return None if self.restype is None else self.restype(result).value


class Library:
    """What ctypes.WinDLL("kernel32", use_last_error=True) is on Windows, for
    the functions the transport calls."""

    def __init__(self, bridge: Bridge):
        self._functions = {name: _Function(bridge, name) for name in _MARSHAL}

    def __getattr__(self, name):
        try:
            return self._functions[name]
        except KeyError:
            raise AttributeError(f"function '{name}' not found") from None


def install(monkeypatch, bridge: Bridge) -> None:
    """Makes WindowsTransports made from now on call kernel32 through
    `bridge`."""
    from tarnwick import windows_transport
    monkeypatch.setattr(windows_transport, "_load_kernel32", bridge.library)
    monkeypatch.setattr(ctypes, "get_last_error", get_last_error, raising=False)
    monkeypatch.setattr(ctypes, "FormatError", bridge.format_error, raising=False)
