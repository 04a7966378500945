"""WindowsTransport itself against Wine's kernel32 (through the kernel32
bridge): long messages, the ends of the output pipe, failed writes and
starts, a host that does not end, a pipe served by another process (which
the relay refuses too), a client that is killed, and the handles the host
inherits. The bridge's own
process stands in for the other process; a second bridge is the client that
is killed."""

import base64
import ctypes
import os
import time

import pytest

import kernel32_bridge
from source_tree import WINE_RUN
from tarnwick import Audio, HostClient, engine_bytes
from tarnwick.windows_transport import WindowsTransport

TIMEOUT = 60.0
SYNCHRONIZE = 0x00100000
WAIT_OBJECT_0, WAIT_TIMEOUT = 0, 0x102
PIPE_ACCESS_INBOUND, PIPE_ACCESS_OUTBOUND = 1, 2
PIPE_TYPE_MESSAGE_READ_MESSAGE = 0x4 | 0x2
GENERIC_READ, OPEN_EXISTING = 0x80000000, 3
ERROR_BROKEN_PIPE, ERROR_NO_DATA, ERROR_PIPE_NOT_CONNECTED = 109, 232, 233


def wide(text: str) -> bytes:
    return text.encode("utf-16-le")


def host_environment(kernel32, **settings):
    environment = {name: value for name, value in kernel32.environment().items()
                   if not name.startswith("BRIVOX_FAKE_")}
    return dict(environment, **settings)


def pipe_names(process_id):
    return rf"\\.\pipe\BrivoxInPipe_{process_id}", rf"\\.\pipe\BrivoxOutPipe_{process_id}"


def test_a_message_longer_than_one_read_comes_whole(windows_kernel32, host_folders):
    # 200000 bytes of audio are a message of 266,700 bytes: five reads.
    with HostClient(host_folders / "engine" / "brivox_trel.exe",
                    transport=WindowsTransport(host_environment(windows_kernel32))) as client:
        client.speak(b"script:audio_burst:200000:1;audio:01", 1)
        events = client.events(timeout=TIMEOUT)
        assert next(events) == Audio(b"\x5a" * 200000)
        assert next(events) == Audio(b"\x01")
        assert client.close() == 0


def serving_pipe(kernel32, name):
    """A message pipe served by the bridge's process, with a client end
    opened for reading as the transport opens its output pipe."""
    server, = kernel32.call("CreateNamedPipeW", wide(name), PIPE_ACCESS_OUTBOUND,
                            PIPE_TYPE_MESSAGE_READ_MESSAGE, 1, 4096, 4096, 0)
    client, = kernel32.call("CreateFileW", wide(name), GENERIC_READ, 0, None, OPEN_EXISTING,
                            0, 0)
    assert server and client and client != ctypes.c_void_p(-1).value
    return server, client


@pytest.mark.parametrize("server_end,code", [
    ("CloseHandle", ERROR_BROKEN_PIPE),
    ("DisconnectNamedPipe", ERROR_PIPE_NOT_CONNECTED),
])
def test_the_output_ends_when_its_server_closes_or_disconnects_it(
        server_end, code, windows_kernel32):
    server, client = serving_pipe(windows_kernel32, rf"\\.\pipe\tarnwick_end_{server_end}")
    windows_kernel32.call(server_end, server)
    transport = WindowsTransport()
    transport._output = client  # a pipe of our own instead of a host's
    assert transport.read() is None
    assert ctypes.get_last_error() == code
    windows_kernel32.call("CloseHandle", client)
    if server_end != "CloseHandle":
        windows_kernel32.call("CloseHandle", server)


def test_a_failed_read_is_raised(windows_kernel32):
    transport = WindowsTransport()  # no pipes opened
    with pytest.raises(OSError, match=r"^reading the host's output pipe: Invalid handle "
                                      r"\(error 6\)$"):
        transport.read()


@pytest.mark.parametrize("kind", ["missing", "a file"])
def test_a_pipe_that_cannot_be_opened_or_asked_is_named(kind, windows_kernel32, tmp_path):
    if kind == "missing":
        name, what, code = r"\\.\pipe\tarnwick_no_such_pipe", "", 2
    else:  # opens, but has no server to ask about
        (tmp_path / "output").write_bytes(b"")
        name, what, code = str(tmp_path / "output"), ": the process ID of its server", 50
    transport = WindowsTransport()
    with pytest.raises(OSError) as failure:
        transport.open_pipes(r"\\.\pipe\tarnwick_unused", name)
    assert str(failure.value) == (
        f"{name}{what}: {windows_kernel32.format_error(code)} (error {code})")


def started(kernel32, host_folders, **settings):
    transport = WindowsTransport(host_environment(kernel32, **settings))
    process_id = transport.start(str(host_folders / "engine" / "brivox_trel.exe"))
    assert transport.stdout_line(TIMEOUT) == "Server has been started successfully"
    transport.open_pipes(*pipe_names(process_id))
    return transport


def test_a_write_to_a_closed_pipe_is_raised(windows_kernel32, host_folders):
    transport = started(windows_kernel32, host_folders)
    transport.kill()
    assert transport.wait(TIMEOUT) == 1
    with pytest.raises(OSError, match=r"^writing to the host's input pipe: .+ \(error 232\)$"):
        transport.write(b'{"proc":"cancel"}')
    transport.close()


@pytest.mark.parametrize("content,code", [(None, 2), (b"not a program", 193)])
def test_a_host_that_cannot_start_is_named(content, code, windows_kernel32, tmp_path):
    exe = tmp_path / "brivox_trel.exe"
    if content is not None:
        exe.write_bytes(content)
    transport = WindowsTransport()
    with pytest.raises(OSError) as failure:
        transport.start(str(exe))
    assert str(failure.value) == (
        f"starting {exe}: {windows_kernel32.format_error(code)} (error {code})")
    transport.close()  # releases the job and the pipes made for the host


def sleep_command(ms: int) -> bytes:
    """A speakText in which the engine sleeps."""
    text = base64.b64encode(f"script:sleep:{ms}".encode()).decode()
    return f'{{"proc":"speakText","text":"{text}","index":1}}'.encode()


def host_is_running(kernel32, process_id, timeout_ms=0) -> bool:
    process, = kernel32.call("OpenProcess", SYNCHRONIZE, 0, process_id)
    if not process:  # no such process any more
        return False
    try:
        waited, = kernel32.call("WaitForSingleObject", process, timeout_ms)
        return waited == WAIT_TIMEOUT
    finally:
        kernel32.call("CloseHandle", process)


def test_close_ends_a_host_wedged_in_the_engine(windows_kernel32, host_folders, record):
    transport = started(windows_kernel32, host_folders, **record.setting)
    process_id = transport._process_id
    transport.write(sleep_command(60000))
    transport.close_input()
    assert transport.wait(1.0) is None  # it does not end by itself
    transport.close()
    assert transport.wait(0) == 1
    assert not host_is_running(windows_kernel32, process_id)
    assert "terminate" not in record.lines()


@pytest.mark.parametrize("client", ["windows transport", "relay"])
@pytest.mark.parametrize("squatted", ["input", "output"])
def test_a_pipe_served_by_another_process_is_refused(squatted, client, windows_kernel32,
                                                     relays, host_folders):
    gate_name = f"tarnwick_squat_gate_{squatted}_{client.replace(' ', '_')}"
    gate, = windows_kernel32.call("CreateEventW", wide(gate_name))
    # The host waits for the gate before it makes its pipes, so that the
    # squatter's come first; Wine lets the host make its own beside them.
    settings = dict(BRIVOX_FAKE_GATE=gate_name, BRIVOX_FAKE_GATE_AT_SET_CALLBACKS="1")
    transport = (WindowsTransport(host_environment(windows_kernel32, **settings))
                 if client == "windows transport" else relays.relay(**settings))
    process_id = transport.start(str(host_folders / "engine" / "brivox_trel.exe"))
    input_name, output_name = pipe_names(process_id)
    name, access = ((input_name, PIPE_ACCESS_INBOUND) if squatted == "input"
                    else (output_name, PIPE_ACCESS_OUTBOUND))
    squatter, = windows_kernel32.call("CreateNamedPipeW", wide(name), access,
                                      PIPE_TYPE_MESSAGE_READ_MESSAGE, 255, 4096, 4096, 0)
    windows_kernel32.call("SetEvent", gate)
    assert transport.stdout_line(TIMEOUT) == "Server has been started successfully"
    squatter_id, = windows_kernel32.call("GetCurrentProcessId")
    with pytest.raises(OSError) as failure:
        transport.open_pipes(input_name, output_name)
    assert str(failure.value) == (
        f"{name} is served by process {squatter_id}, not by the host this client started "
        f"(process {process_id}); the pipe was closed unused")
    # Its client has gone: on the input pipe without having written a byte.
    if squatted == "input":
        assert windows_kernel32.call("ReadFile", squatter, 4096) == [0, 0, b""]
        assert ctypes.get_last_error() == ERROR_BROKEN_PIPE
    else:
        assert windows_kernel32.call("WriteFile", squatter, b"x") == [0, 0]
        assert ctypes.get_last_error() == ERROR_NO_DATA
    transport.close()
    for handle in (squatter, gate):
        windows_kernel32.call("CloseHandle", handle)


def test_pipes_are_opened_for_identification_only(windows_kernel32, host_folders, monkeypatch):
    opened = []
    transport = WindowsTransport(host_environment(windows_kernel32))
    create_file = transport._kernel32.CreateFileW

    def recording(name, access, share, attributes, disposition, flags, template):
        opened.append((name, flags))
        return create_file(name, access, share, attributes, disposition, flags, template)
    monkeypatch.setattr(transport._kernel32, "CreateFileW", recording)
    client = HostClient(host_folders / "engine" / "brivox_trel.exe", transport=transport)
    assert client.close() == 0
    input_name, output_name = pipe_names(client.process_id)
    # SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION
    assert opened == [(output_name, 0x00110000), (input_name, 0x00110000)]


HANG_WORD = "замри"


# The killed client's threads end with errors of their calls.
@pytest.mark.filterwarnings("ignore::pytest.PytestUnhandledThreadExceptionWarning")
@pytest.mark.parametrize("host_state", ["waiting for its client", "wedged in the engine"])
def test_a_killed_client_leaves_no_host(host_state, windows_kernel32, host_folders, win_build,
                                        record, monkeypatch):
    client_bridge = kernel32_bridge.Bridge(
        [WINE_RUN, win_build.bridge], dict(os.environ, TARNWICK_WINE_ROOT=win_build.wine_root))
    kernel32_bridge.install(monkeypatch, client_bridge)
    transport = WindowsTransport(host_environment(
        windows_kernel32, BRIVOX_FAKE_HANG_WORD=HANG_WORD, **record.setting))
    kernel32_bridge.install(monkeypatch, windows_kernel32)
    process_id = transport.start(str(host_folders / "engine" / "brivox_trel.exe"))
    assert transport.stdout_line(TIMEOUT) == "Server has been started successfully"
    if host_state == "wedged in the engine":
        transport.open_pipes(*pipe_names(process_id))
        text = base64.b64encode(engine_bytes(HANG_WORD)).decode()
        transport.write(f'{{"proc":"speakText","text":"{text}","index":1}}'.encode())
    process, = windows_kernel32.call("OpenProcess", SYNCHRONIZE, 0, process_id)
    # Left to itself, it would stay: it neither ends nor is ended.
    assert windows_kernel32.call("WaitForSingleObject", process, 1000) == [WAIT_TIMEOUT]
    client_bridge.kill()
    killed = time.monotonic()
    waited, = windows_kernel32.call("WaitForSingleObject", process, 5000)
    gone_after = time.monotonic() - killed
    windows_kernel32.call("CloseHandle", process)
    print(f"the host {host_state} was gone {gone_after:.3f} s after its client was killed")
    assert waited == WAIT_OBJECT_0
    assert gone_after < 1.0
    assert "terminate" not in record.lines()


def test_the_host_inherits_no_other_handle_of_its_client(windows_kernel32, host_folders):
    # An inheritable pipe of the client's, as another host's output pipes
    # are while it starts: its write end must stay in the client alone.
    ok, read, write = windows_kernel32.call("CreatePipe", 1, 0)
    assert ok
    with HostClient(host_folders / "engine" / "brivox_trel.exe",
                    transport=WindowsTransport(host_environment(windows_kernel32))) as client:
        windows_kernel32.call("CloseHandle", write)
        # No writer is left: the pipe has ended while the host runs.
        assert windows_kernel32.call("PeekNamedPipe", read) == [0, 0]
        assert ctypes.get_last_error() == ERROR_BROKEN_PIPE
        assert client.close() == 0
    windows_kernel32.call("CloseHandle", read)
