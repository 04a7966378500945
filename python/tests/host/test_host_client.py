"""HostClient end to end: the real brivox_trel.exe with the stand-in engine,
under wine64, reached through the relay. What the engine received is read
from its record file; what the client got is compared exactly."""

import threading

import pytest

from tarnwick import (CANCEL_INDEX, Audio, Done, HostClient, HostStartError, Index,
                      engine_bytes)

TIMEOUT = 60.0
# ERROR_FILE_NOT_FOUND, ERROR_BROKEN_PIPE, ERROR_MOD_NOT_FOUND, ERROR_PROC_NOT_FOUND
FILE_NOT_FOUND, BROKEN_PIPE, MOD_NOT_FOUND, PROC_NOT_FOUND = 2, 109, 126, 127
INT_MIN, INT_MAX = -(2**31), 2**31 - 1


def until_done(client):
    events = []
    for event in client.events(timeout=TIMEOUT):
        events.append(event)
        if isinstance(event, Done):
            return events
    raise AssertionError(f"the events ended before Done: {events}")


def test_a_session_from_start_to_shutdown(relays, host_folders, record, system_error_text):
    exe = host_folders / "engine" / "brivox_trel.exe"
    greeting = engine_bytes("Привет,\x1fмир!")
    # A command of exactly the host's read size: 24546 bytes are 32728 in
    # base64, and the rest of the command takes 40.
    largest = b"a" * 24546
    with HostClient(exe, transport=relays(**record.setting)) as client:
        assert client.process_id > 0
        client.set_voice(2)
        client.set_rate(-7)
        client.set_accel(3)
        client.set_pitch_min(INT_MIN)
        client.set_pitch_max(INT_MAX)
        client.set_volume(90)
        client.set_pause(200)
        client.set_interpolation(1)
        client.set_dictionary(True)
        client.enable_decimal_fractions(False)
        client.speak(greeting, 7)
        client.speak(largest, 5)
        client.speak(b"script:audio:0001ff;index:5;audio:empty;done", 8)
        assert until_done(client) == [Audio(b"\x00\x01\xff"), Index(5), Audio(b""), Done()]
        client.cancel()
        assert next(client.events(timeout=TIMEOUT)) == Index(CANCEL_INDEX)
        with pytest.raises(TimeoutError, match="no event from the host within 0.2 s"):
            next(client.events(timeout=0.2))
        # Refused before they reach the host, which would change or drop them.
        with pytest.raises(ValueError, match="32768"):
            client.speak(largest + b"a", 5)
        with pytest.raises(ValueError, match="index is 2147483648"):
            client.speak(b"x", INT_MAX + 1)
        with pytest.raises(TypeError, match="rate must be int"):
            client.set_rate("5")
        with pytest.raises(TypeError, match="data must be bytes"):
            client.speak("текст", 1)
        client.speak(b"", 9)
        assert client.close() == 0
        assert list(client.events(timeout=TIMEOUT)) == []
        with pytest.raises(ValueError, match="the client is closed"):
            client.cancel()
    # The host reports only the end of its input pipe, as the read that failed.
    assert client.host_lines() == [system_error_text(BROKEN_PIPE)]
    assert record.lines() == [
        "initialize -> 1",
        "set_callbacks audio index done",
        "set_voice 2",
        "set_rate -7",
        "set_accel 3",
        f"set_pitch_min {INT_MIN}",
        f"set_pitch_max {INT_MAX}",
        "set_volume 90",
        "set_pause 200",
        "set_interpolation 1",
        "set_dictionary 1",
        "enable_decimal_fractions 0",
        "speakText 7 " + greeting.hex(),
        "speakText 5 " + largest.hex(),
        "speakText 8 " + b"script:audio:0001ff;index:5;audio:empty;done".hex(),
        "audio 3 -> 0",
        "index 5 -> 0",
        "audio empty -> 0",
        "done -> 0",
        "speakText 9 ",
        "terminate",
    ]


def numbered_chunk(number, size):
    return bytes((number + i) & 0xFF for i in range(size))


def test_cancel_silences_audio_until_the_host_reaches_it(relays, host_folders, record):
    exe = host_folders / "engine" / "brivox_trel.exe"
    received = []
    first_audio, cancelled, finished = threading.Event(), threading.Event(), threading.Event()

    def on_event(event):
        received.append(event)
        if isinstance(event, Audio):
            first_audio.set()
        if event == Index(CANCEL_INDEX):
            cancelled.set()
        if isinstance(event, Done):
            finished.set()

    with HostClient(exe, on_event, transport=relays(**record.setting)) as client:
        with pytest.raises(RuntimeError, match="passes its events to its callback"):
            next(client.events())
        # The engine sends numbered chunks until the host drops one.
        client.speak(b"script:audio_until_cancelled:16:2", 1)
        assert first_audio.wait(TIMEOUT)
        client.cancel()
        assert cancelled.wait(TIMEOUT)
        client.speak(b"script:audio:aa;done", 2)  # audio flows again
        assert finished.wait(TIMEOUT)
        assert client.close() == 0
    sent = received.index(Index(CANCEL_INDEX))
    assert received[:sent] == [Audio(numbered_chunk(n, 16)) for n in range(sent)]
    assert received[sent:] == [Index(CANCEL_INDEX), Audio(b"\xaa"), Done()]
    assert f"audio_until_cancelled 16 sent={sent} dropped=1" in record.lines()


def test_an_error_in_the_callback_is_raised_by_close(relays, host_folders, record):
    exe = host_folders / "engine" / "brivox_trel.exe"
    seen = []

    def on_event(event):
        seen.append(event)
        raise KeyError("the driver's fault")

    client = HostClient(exe, on_event, transport=relays(**record.setting))
    client.speak(b"script:index:1;index:2", 1)
    with pytest.raises(KeyError, match="the driver's fault"):
        client.close()
    # Delivery stops at the error; the host still ran to its end.
    assert seen == [Index(1)]
    assert record.lines()[-3:] == ["index 1 -> 0", "index 2 -> 0", "terminate"]


def test_close_ends_a_host_that_does_not_finish_in_time(relays, host_folders, record):
    exe = host_folders / "engine" / "brivox_trel.exe"
    client = HostClient(exe, transport=relays(**record.setting))
    client.speak(b"script:sleep:60000", 1)  # the host drains its queue before it exits
    with pytest.raises(TimeoutError, match=r"did not end within 2 s after its input pipe was "
                                           r"closed; it was ended"):
        client.close(timeout=2)
    assert "terminate" not in record.lines()


@pytest.mark.parametrize("folder,settings,line,code,status", [
    ("engine", {"BRIVOX_FAKE_INIT": "0"}, "Engine initialization failure", None, 0),
    ("no_engine", {}, "Failed to load brivox_trel.dll: ", MOD_NOT_FOUND, 2),
    ("engine_without_set_volume", {},
     "Failed to find set_volume procedure in brivox_trel.dll: ", PROC_NOT_FOUND, 2),
])
def test_start_failures_carry_the_hosts_line_and_status(
        folder, settings, line, code, status, relays, host_folders, system_error_text):
    exe = host_folders / folder / "brivox_trel.exe"
    if code is not None:
        line += system_error_text(code)
    with pytest.raises(HostStartError) as failure:
        HostClient(exe, transport=relays(**settings))
    assert str(failure.value) == f"{exe} did not start: {line} (exit status {status})"
    assert (failure.value.line, failure.value.status) == (line, status)


def test_a_missing_host_is_named(relays, host_folders):
    exe = host_folders / "engine" / "brivox_trel_missing.exe"
    with pytest.raises(OSError) as failure:
        HostClient(exe, transport=relays())
    assert str(failure.value) == relays.start_failure(exe, FILE_NOT_FOUND)
