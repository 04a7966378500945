"""The speech loop carries real speech losslessly: tarnwick.Speech, through
the real host and the speaking stand-in, hands out exactly what espeak-ng,
run here on each of the text's chunks, makes of them, with each chunk's
pause as silence between. Run against the x86_64 host and against the real
i686 brivox_trel.exe (see tests/python/CMakeLists.txt)."""

import tarnwick
from conftest import SAMPLE_RATE, espeak_samples, spoken_text

SPLIT = tarnwick.SplitSettings(primary_breaks=".?!", primary_pause=400, secondary_breaks=",;:",
                               secondary_pause=150, accept_decimal_marks=True)
# Numbers and a web address (cut with pause 0), abbreviations, Latin words,
# stress marks (the lexicon's, and accents in the text, which preparing turns
# into '+' after the vowel), prepositions joined to their words, a chunk that
# starts with "-" and holds quotes.
TEXTS = [
    "Привет! Встреча в 10:30, см. www.test.ru; ФСБ и МГУ — 3,5% скидки.",
    "Замок на двери. Он живёт в Москве, а она — в Санкт-Петербурге? "
    "Сло\u0301во, молоко\u0301.",
    '- "Hello", сказал он. \'Да\' - ответила она.',
]
TIMEOUT = 120.0


def lexicon(text):
    """Stands where the stress lexicon runs: marks the stressed vowel of a
    few words with "+" before it, which finishing keeps."""
    for word, stressed in (("Замок", "З+амок"), ("двери", "двер+и"), ("живёт", "жив+ёт"),
                           ("она", "он+а")):
        text = text.replace(word, stressed)
    return text


def silence(ms):
    return bytes(2 * (SAMPLE_RATE * ms // 1000))


def expected_audio(library, text):
    """espeak-ng's samples for each chunk the library makes of the text, each
    followed by its pause as silence; the number of pauses; the number of
    stress marks the finished text kept."""
    with tarnwick.Profile(library) as profile:
        profile.load_default()
        prepared = profile.prepare(text)
    finished = tarnwick.finish_after_rulex(lexicon(prepared), library=library)
    chunks = tarnwick.split_for_synthesis(finished, SPLIT.primary_breaks, SPLIT.primary_pause,
                                          SPLIT.secondary_breaks, SPLIT.secondary_pause,
                                          SPLIT.accept_decimal_marks, library=library)
    audio = b""
    for chunk in chunks:
        data = tarnwick.engine_bytes(chunk.text).strip(b" \t\r\n")
        if data:
            audio += espeak_samples(spoken_text(data))
        audio += silence(chunk.pause)
    return audio, sum(1 for chunk in chunks if chunk.pause > 0), finished.count("+")


def test_lossless_speech_through_the_loop(library, speaking_host, relays):
    with tarnwick.Profile(library) as profile:
        profile.load_default()
        with tarnwick.Speech(speaking_host, profile=profile, lexicon=lexicon,
                             transport_factory=relays, split=SPLIT) as speech:
            stress_marks = 0
            for text in TEXTS:
                utterance = speech.speak([text])
                heard = b""
                for event in speech.events(timeout=TIMEOUT):
                    assert getattr(event, "utterance", utterance) == utterance, event
                    if isinstance(event, tarnwick.SpeechAudio):
                        heard += event.data
                    elif isinstance(event, tarnwick.SpeechPause):
                        heard += silence(event.ms)
                    else:
                        assert event == tarnwick.UtteranceDone(utterance)
                        break
                expected, pauses, marks = expected_audio(library, text)
                assert pauses >= 3
                assert heard == expected, text
                stress_marks += marks
            assert stress_marks == 6
