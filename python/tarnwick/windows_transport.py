"""The transport on Windows: the host as a child process, its standard
streams and its pipes reached with kernel32 in this process.

Other processes of the same user are not trusted with the screen reader's
text, nor the host with this process's rights:
- the host runs in a job object that ends it when the job's last handle
  closes, so a client that crashes or is killed leaves no host behind;
- after opening each pipe the client checks that its server is the host it
  started (a process that made the pipe's name first would otherwise get
  the text), and refuses the pipe otherwise, before anything is sent;
- the pipes are opened for identification only: the server may learn who
  the client is, never act as it.

The host is started suspended and let run only once it is in the job. Its
standard streams are anonymous pipes, read to their end by a thread each;
it inherits their two write ends and no other handle of this process."""

import ctypes
import os
import subprocess
import threading
from ctypes import wintypes
from typing import Mapping, Optional

from .transport import CapturedStream, Transport

_GENERIC_READ = 0x80000000
_GENERIC_WRITE = 0x40000000
# Changing the read mode of a pipe needs this right beside reading.
_FILE_WRITE_ATTRIBUTES = 0x0100
_OPEN_EXISTING = 3
_SECURITY_SQOS_PRESENT = 0x00100000
_SECURITY_IDENTIFICATION = 0x00010000
_PIPE_READMODE_MESSAGE = 0x2
_HANDLE_FLAG_INHERIT = 0x1
_STARTF_USESTDHANDLES = 0x100
_CREATE_SUSPENDED = 0x4
_CREATE_UNICODE_ENVIRONMENT = 0x400
_CREATE_NO_WINDOW = 0x08000000
_EXTENDED_STARTUPINFO_PRESENT = 0x00080000
_PROC_THREAD_ATTRIBUTE_HANDLE_LIST = 0x00020002
_JOB_OBJECT_EXTENDED_LIMIT_INFORMATION = 9
_JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE = 0x2000
_INFINITE = 0xFFFFFFFF
_WAIT_OBJECT_0 = 0
_WAIT_TIMEOUT = 0x102
_ERROR_BROKEN_PIPE = 109
_ERROR_MORE_DATA = 234
_ERROR_PIPE_NOT_CONNECTED = 233
_INVALID_HANDLE_VALUE = ctypes.c_void_p(-1).value
_READ_SIZE = 65536

class _SecurityAttributes(ctypes.Structure):
    _fields_ = [("nLength", wintypes.DWORD), ("lpSecurityDescriptor", wintypes.LPVOID),
                ("bInheritHandle", wintypes.BOOL)]


class _StartupInfo(ctypes.Structure):
    _fields_ = [("cb", wintypes.DWORD), ("lpReserved", wintypes.LPWSTR),
                ("lpDesktop", wintypes.LPWSTR), ("lpTitle", wintypes.LPWSTR),
                ("dwX", wintypes.DWORD), ("dwY", wintypes.DWORD),
                ("dwXSize", wintypes.DWORD), ("dwYSize", wintypes.DWORD),
                ("dwXCountChars", wintypes.DWORD), ("dwYCountChars", wintypes.DWORD),
                ("dwFillAttribute", wintypes.DWORD), ("dwFlags", wintypes.DWORD),
                ("wShowWindow", wintypes.WORD), ("cbReserved2", wintypes.WORD),
                ("lpReserved2", wintypes.LPVOID), ("hStdInput", wintypes.HANDLE),
                ("hStdOutput", wintypes.HANDLE), ("hStdError", wintypes.HANDLE)]


class _StartupInfoEx(ctypes.Structure):
    _fields_ = [("StartupInfo", _StartupInfo), ("lpAttributeList", wintypes.LPVOID)]


class _ProcessInformation(ctypes.Structure):
    _fields_ = [("hProcess", wintypes.HANDLE), ("hThread", wintypes.HANDLE),
                ("dwProcessId", wintypes.DWORD), ("dwThreadId", wintypes.DWORD)]


class _BasicLimitInformation(ctypes.Structure):
    _fields_ = [("PerProcessUserTimeLimit", wintypes.LARGE_INTEGER),
                ("PerJobUserTimeLimit", wintypes.LARGE_INTEGER),
                ("LimitFlags", wintypes.DWORD), ("MinimumWorkingSetSize", ctypes.c_size_t),
                ("MaximumWorkingSetSize", ctypes.c_size_t),
                ("ActiveProcessLimit", wintypes.DWORD), ("Affinity", ctypes.c_size_t),
                ("PriorityClass", wintypes.DWORD), ("SchedulingClass", wintypes.DWORD)]


class _IoCounters(ctypes.Structure):
    _fields_ = [(name, ctypes.c_ulonglong) for name in (
        "ReadOperationCount", "WriteOperationCount", "OtherOperationCount",
        "ReadTransferCount", "WriteTransferCount", "OtherTransferCount")]


class _ExtendedLimitInformation(ctypes.Structure):
    _fields_ = [("BasicLimitInformation", _BasicLimitInformation), ("IoInfo", _IoCounters),
                ("ProcessMemoryLimit", ctypes.c_size_t), ("JobMemoryLimit", ctypes.c_size_t),
                ("PeakProcessMemoryUsed", ctypes.c_size_t),
                ("PeakJobMemoryUsed", ctypes.c_size_t)]


_BOOL, _DWORD, _HANDLE = wintypes.BOOL, wintypes.DWORD, wintypes.HANDLE
_PROTOTYPES = {
    "CreateFileW": (_HANDLE, [wintypes.LPCWSTR, _DWORD, _DWORD,
                              ctypes.POINTER(_SecurityAttributes), _DWORD, _DWORD, _HANDLE]),
    "SetNamedPipeHandleState": (_BOOL, [_HANDLE, wintypes.LPDWORD, wintypes.LPDWORD,
                                        wintypes.LPDWORD]),
    "GetNamedPipeServerProcessId": (_BOOL, [_HANDLE, wintypes.PULONG]),
    "ReadFile": (_BOOL, [_HANDLE, wintypes.LPVOID, _DWORD, wintypes.LPDWORD, wintypes.LPVOID]),
    "WriteFile": (_BOOL, [_HANDLE, wintypes.LPCVOID, _DWORD, wintypes.LPDWORD,
                          wintypes.LPVOID]),
    "CloseHandle": (_BOOL, [_HANDLE]),
    "CreatePipe": (_BOOL, [wintypes.PHANDLE, wintypes.PHANDLE,
                           ctypes.POINTER(_SecurityAttributes), _DWORD]),
    "SetHandleInformation": (_BOOL, [_HANDLE, _DWORD, _DWORD]),
    "CreateProcessW": (_BOOL, [wintypes.LPCWSTR, wintypes.LPWSTR, wintypes.LPVOID,
                               wintypes.LPVOID, _BOOL, _DWORD, wintypes.LPVOID,
                               wintypes.LPCWSTR, ctypes.POINTER(_StartupInfoEx),
                               ctypes.POINTER(_ProcessInformation)]),
    "InitializeProcThreadAttributeList": (_BOOL, [wintypes.LPVOID, _DWORD, _DWORD,
                                                  ctypes.POINTER(ctypes.c_size_t)]),
    "UpdateProcThreadAttribute": (_BOOL, [wintypes.LPVOID, _DWORD, ctypes.c_size_t,
                                          wintypes.LPVOID, ctypes.c_size_t, wintypes.LPVOID,
                                          ctypes.POINTER(ctypes.c_size_t)]),
    "DeleteProcThreadAttributeList": (None, [wintypes.LPVOID]),
    "CreateJobObjectW": (_HANDLE, [wintypes.LPVOID, wintypes.LPCWSTR]),
    "SetInformationJobObject": (_BOOL, [_HANDLE, ctypes.c_int, wintypes.LPVOID, _DWORD]),
    "AssignProcessToJobObject": (_BOOL, [_HANDLE, _HANDLE]),
    "ResumeThread": (_DWORD, [_HANDLE]),
    "WaitForSingleObject": (_DWORD, [_HANDLE, _DWORD]),
    "GetExitCodeProcess": (_BOOL, [_HANDLE, wintypes.LPDWORD]),
    "TerminateProcess": (_BOOL, [_HANDLE, wintypes.UINT]),
}


def _load_kernel32():
    # A library object of our own, so that the prototypes set here do not
    # change those other modules use through ctypes.windll.kernel32.
    return ctypes.WinDLL("kernel32", use_last_error=True)


def _kernel32():
    kernel32 = _load_kernel32()
    for name, (restype, argtypes) in _PROTOTYPES.items():
        function = getattr(kernel32, name)
        function.restype = restype
        function.argtypes = argtypes
    return kernel32


def _error(what: str) -> OSError:
    code = ctypes.get_last_error()
    return OSError(f"{what}: {ctypes.FormatError(code).strip()} (error {code})")


def _check(succeeded, what: str) -> None:
    if not succeeded:
        raise _error(what)


def _environment_block(environment: Mapping[str, str]) -> ctypes.Array:
    # Sorted without regard to case, as Windows keeps its environment.
    entries = sorted(environment.items(), key=lambda item: item[0].upper())
    block = "".join(f"{name}={value}\0" for name, value in entries) + "\0"
    return ctypes.create_unicode_buffer(block, len(block))


class WindowsTransport(Transport):
    """`environment` is the host's whole environment (default: this
    process's), which tells an engine's settings to the host.

    What start() made is released by close() also when start() failed."""

    def __init__(self, environment: Optional[Mapping[str, str]] = None):
        self._kernel32 = _kernel32()
        self._environment = dict(environment) if environment is not None else None
        self._job = None
        self._process = None
        self._process_id: Optional[int] = None
        self._status: Optional[int] = None
        self._stream_ends = []  # this process's ends of the host's stdout and stderr
        self._stdout = CapturedStream()
        self._stderr = CapturedStream()
        self._pumps = []
        self._input = None
        self._output = None

    # ---- the host's process ----------------------------------------------

    def start(self, exe_path: str) -> int:
        exe = os.path.abspath(os.fspath(exe_path))
        self._job = self._kernel32.CreateJobObjectW(None, None)
        _check(self._job, "creating a job object for the host")
        limits = _ExtendedLimitInformation()
        limits.BasicLimitInformation.LimitFlags = _JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE
        _check(self._kernel32.SetInformationJobObject(
            self._job, _JOB_OBJECT_EXTENDED_LIMIT_INFORMATION, ctypes.byref(limits),
            ctypes.sizeof(limits)), "setting the host's job to end it with its client")
        inheritable = _SecurityAttributes(ctypes.sizeof(_SecurityAttributes), None, True)
        child_ends = []  # the host's ends, inherited
        try:
            for _ in ("stdout", "stderr"):
                read, write = wintypes.HANDLE(), wintypes.HANDLE()
                _check(self._kernel32.CreatePipe(ctypes.byref(read), ctypes.byref(write),
                                                 ctypes.byref(inheritable), 0),
                       "creating a pipe for the host's output")
                self._stream_ends.append(read.value)
                child_ends.append(write.value)
                _check(self._kernel32.SetHandleInformation(read, _HANDLE_FLAG_INHERIT, 0),
                       "keeping the host's output pipe to this process")
            info = self._create_process(exe, *child_ends)
        finally:
            for handle in child_ends:
                self._kernel32.CloseHandle(handle)
        self._process, self._process_id = info.hProcess, info.dwProcessId
        try:
            _check(self._kernel32.AssignProcessToJobObject(self._job, info.hProcess),
                   f"putting {exe} in its job")
            _check(self._kernel32.ResumeThread(info.hThread) != _INFINITE, f"letting {exe} run")
        finally:
            self._kernel32.CloseHandle(info.hThread)
        for handle, captured in zip(self._stream_ends, (self._stdout, self._stderr)):
            pump = threading.Thread(target=self._pump, args=(handle, captured), daemon=True)
            pump.start()
            self._pumps.append(pump)
        self._stream_ends = []  # the pumps close them
        return self._process_id

    def _create_process(self, exe: str, stdout, stderr) -> _ProcessInformation:
        # The host reads nothing on its standard input: it has none.
        startup = _StartupInfoEx(_StartupInfo(
            cb=ctypes.sizeof(_StartupInfoEx), dwFlags=_STARTF_USESTDHANDLES, hStdOutput=stdout,
            hStdError=stderr))
        # Whatever else of this process is inheritable (another host's pipes
        # while it starts) stays here: only these two handles are inherited.
        size = ctypes.c_size_t()
        self._kernel32.InitializeProcThreadAttributeList(None, 1, 0, ctypes.byref(size))
        attributes = ctypes.create_string_buffer(size.value)
        _check(self._kernel32.InitializeProcThreadAttributeList(attributes, 1, 0,
                                                                ctypes.byref(size)),
               f"preparing the start of {exe}")
        try:
            inherited = (wintypes.HANDLE * 2)(stdout, stderr)
            _check(self._kernel32.UpdateProcThreadAttribute(
                attributes, 0, _PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                ctypes.sizeof(inherited), None, None), f"naming what {exe} inherits")
            startup.lpAttributeList = ctypes.addressof(attributes)
            info = _ProcessInformation()
            command_line = ctypes.create_unicode_buffer(subprocess.list2cmdline([exe]))
            environment = (_environment_block(self._environment)
                           if self._environment is not None else None)
            _check(self._kernel32.CreateProcessW(
                exe, command_line, None, None, True,
                _CREATE_SUSPENDED | _CREATE_NO_WINDOW | _CREATE_UNICODE_ENVIRONMENT |
                _EXTENDED_STARTUPINFO_PRESENT, environment, os.path.dirname(exe),
                ctypes.byref(startup), ctypes.byref(info)), f"starting {exe}")
        finally:
            self._kernel32.DeleteProcThreadAttributeList(attributes)
        return info

    def _pump(self, handle, captured: CapturedStream) -> None:
        buffer = ctypes.create_string_buffer(_READ_SIZE)
        count = wintypes.DWORD()
        # Any failure ends the stream; the host's end is ERROR_BROKEN_PIPE.
        while self._kernel32.ReadFile(handle, buffer, _READ_SIZE, ctypes.byref(count), None):
            captured.feed(buffer.raw[:count.value])
        self._kernel32.CloseHandle(handle)
        captured.end()

    def stdout_line(self, timeout):
        return self._stdout.next_line(timeout)

    def stderr_text(self, timeout):
        return self._stderr.text(timeout)

    def wait(self, timeout):
        if self._status is not None:  # kept after close() released the process
            return self._status
        milliseconds = _INFINITE if timeout is None else min(int(timeout * 1000), _INFINITE - 1)
        waited = self._kernel32.WaitForSingleObject(self._process, milliseconds)
        if waited == _WAIT_TIMEOUT:
            return None
        status = wintypes.DWORD()
        _check(waited == _WAIT_OBJECT_0 and self._kernel32.GetExitCodeProcess(
            self._process, ctypes.byref(status)), "waiting for the host")
        self._status = status.value
        return self._status

    def kill(self):
        if self._process is not None and self.wait(0) is None:
            # It may have ended by itself meanwhile, which also fails the call.
            _check(self._kernel32.TerminateProcess(self._process, 1) or self.wait(0) is not None,
                   "ending the host")

    # ---- the pipes -------------------------------------------------------

    def open_pipes(self, input_name: str, output_name: str) -> None:
        self._output = self._open(output_name, _GENERIC_READ | _FILE_WRITE_ATTRIBUTES)
        mode = wintypes.DWORD(_PIPE_READMODE_MESSAGE)
        _check(self._kernel32.SetNamedPipeHandleState(self._output, ctypes.byref(mode), None,
                                                      None), f"{output_name}: message read mode")
        self._input = self._open(input_name, _GENERIC_WRITE)

    def _open(self, name: str, access: int):
        handle = self._kernel32.CreateFileW(
            name, access, 0, None, _OPEN_EXISTING,
            _SECURITY_SQOS_PRESENT | _SECURITY_IDENTIFICATION, None)
        if handle is None or handle == _INVALID_HANDLE_VALUE:
            raise _error(name)
        server = wintypes.ULONG()
        if not self._kernel32.GetNamedPipeServerProcessId(handle, ctypes.byref(server)):
            failure = _error(f"{name}: the process ID of its server")
        elif server.value != self._process_id:
            failure = OSError(f"{name} is served by process {server.value}, not by the host "
                              f"this client started (process {self._process_id}); the pipe "
                              "was closed unused")
        else:
            return handle
        self._kernel32.CloseHandle(handle)
        raise failure

    def write(self, message: bytes) -> None:
        written = wintypes.DWORD()
        _check(self._kernel32.WriteFile(self._input, message, len(message),
                                        ctypes.byref(written), None),
               "writing to the host's input pipe")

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
            self.wait(None)
        for pump in self._pumps:
            pump.join()
        for handle in self._stream_ends:  # left by a start that failed
            self._kernel32.CloseHandle(handle)
        self._stream_ends = []
        # Only now: no read can be under way once the host has ended.
        if self._output is not None:
            self._kernel32.CloseHandle(self._output)
            self._output = None
        if self._process is not None:
            self._kernel32.CloseHandle(self._process)
            self._process = None
        # Last: closing the job would end a host still running.
        if self._job is not None:
            self._kernel32.CloseHandle(self._job)
            self._job = None
