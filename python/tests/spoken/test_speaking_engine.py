"""The speaking stand-in engine behind the real host, driven by HostClient:
its audio is espeak-ng's for the text, whatever the text holds; its rate and
pitch reach espeak-ng as documented; a voice that fails or is missing is
reported, never passed off as speech."""

import pytest

from conftest import espeak_samples
from tarnwick import Audio, Done, HostClient, HostStartError, Index, engine_bytes

TIMEOUT = 120.0
PIECE_BYTES = 4096
SPEAK_FAILURE_STATUS = 3


def spoken(client, data, index):
    """The audio of one text, checked to come in pieces of at most 4096
    bytes, then its index, then the end of speech."""
    client.speak(data, index)
    events = []
    for event in client.events(timeout=TIMEOUT):
        events.append(event)
        if isinstance(event, Done):
            break
    *pieces, mark, done = events
    assert (mark, done) == (Index(index), Done())
    assert all(isinstance(piece, Audio) and 0 < len(piece.data) <= PIECE_BYTES
               for piece in pieces)
    return b"".join(piece.data for piece in pieces)


# Engine texts and what espeak-ng must be given for them: stress marks (a
# '+', or several, before a Russian letter) left out, other '+' read; texts
# that would steer a command line they stood on (options, quotes, shell
# syntax) toward writing the file {target}, spoken as words, and nothing
# written.
TEXTS = [
    ("Мой дом сто+ит на берег+у рек+и, и з+амок сло+во ++он +дом стоит давно.",
     "Мой дом стоит на берегу реки, и замок слово он дом стоит давно."),
    ("5+3 и 2 + 2.",) * 2,
    ('-w {target} --stdout "кавычки" \'и апострофы\'',) * 2,
    ('" ; touch {target} ; echo "',) * 2,
    ("$(touch {target}) `touch {target}` %PATH% \\\\server\\share",) * 2,
    ("--help",) * 2,
]


def test_the_audio_is_espeaks_for_the_text_whatever_it_holds(speaking_host, relays, tmp_path):
    target = tmp_path / "steered"
    with HostClient(speaking_host, transport=relays()) as client:
        for index, (text, read) in enumerate(TEXTS):
            data = engine_bytes(text.format(target=target))
            assert spoken(client, data, index) == espeak_samples(read.format(target=target)), text
        assert client.close() == 0
    assert not target.exists()


# (rate, pitch_min, pitch_max) as set, and espeak-ng's -s and -p they give:
# rate per cent of 175 words a minute held to 80..450, pitch the middle of
# the range with each end held to 0..99.
SETTINGS = [
    ((100, 50, 50), (175, 50)),
    ((200, 10, 30), (350, 20)),
    ((10, -40, 99), (80, 49)),
    ((1000, 150, 150), (450, 99)),
]


def test_rate_and_pitch_reach_espeak(speaking_host, relays):
    text = "Скорость и высота голоса."
    with HostClient(speaking_host, transport=relays()) as client:
        for index, ((rate, pitch_min, pitch_max), (words, pitch)) in enumerate(SETTINGS):
            client.set_rate(rate)
            client.set_pitch_min(pitch_min)
            client.set_pitch_max(pitch_max)
            assert spoken(client, engine_bytes(text), index) == \
                espeak_samples(text, words, pitch), (rate, pitch_min, pitch_max)


def test_a_missing_voice_fails_the_engine_start(speaking_host, relays):
    transport = relays(BRIVOX_VOICE_ESPEAK="/nonexistent/espeak-ng")
    with pytest.raises(HostStartError) as failure:
        HostClient(speaking_host, transport=transport)
    assert (failure.value.line, failure.value.status) == ("Engine initialization failure", 0)
    assert "cannot find /nonexistent/espeak-ng" in transport.stderr_text(TIMEOUT)


def test_a_voice_that_fails_ends_the_host_with_its_reason(speaking_host, relays, tmp_path):
    # In a folder whose name has a space, which the command line must quote.
    folder = tmp_path / "a voice"
    folder.mkdir()
    voice = folder / "fails"
    voice.write_text('#!/bin/sh\necho "no voice for $*"\nexit 4\n')
    voice.chmod(0o755)
    transport = relays(BRIVOX_VOICE_ESPEAK=str(voice))
    client = HostClient(speaking_host, transport=transport)
    client.speak(engine_bytes("Текст."), 7)
    assert list(client.events(timeout=TIMEOUT)) == []
    assert client.close() == SPEAK_FAILURE_STATUS
    report = transport.stderr_text(TIMEOUT)
    assert f"cannot speak the text of index 7: {voice} ended with exit status 4" in report
    assert "no voice for -v ru -s 175 -p 50 -b 1 -f text.txt -w speech.wav" in report
