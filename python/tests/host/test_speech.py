"""Speech end to end: the real brivox_trel.exe with the stand-in engine's
paced, tagged audio, under wine64 through the relay. Every event is checked
against every rule by speech_checker; the engine's record shows what reached
it. The tests marked both_hosts also run against the real 32-bit host.

Sizes: TARNWICK_TEST_STORM utterances in a storm (default 2000), a fifth of
that with faults; TARNWICK_TEST_READ_ALL utterances read all (default 20).
TARNWICK_TEST_SEED fixes the storm's randomness (printed)."""

import os
import random
import re
import threading
import time

import pytest

from speech_checker import DEFAULT_MS_PER_BYTE, SpeechChecker
from tarnwick import (Break, MarkReached, SpeechAudio, SpeechPause,
                      UtteranceCancelled, UtteranceDone, UtteranceFailed, engine_bytes)

TIMEOUT = 60.0
STORM = int(os.environ.get("TARNWICK_TEST_STORM", "2000"))
READ_ALL = int(os.environ.get("TARNWICK_TEST_READ_ALL", "20"))
CRASH_REASON = r"the host closed its output pipe; exit status 0x[0-9A-F]{8}"
HANG_REASON = r"the host gave no sign for \d+\.\d s while speaking, and was ended"
ENDINGS = (UtteranceDone, UtteranceCancelled, UtteranceFailed)
# Short deadlines for a hang: no host here is silent for long while speaking.
QUICK_HANG = dict(hang_timeout=3.0, hang_timeout_per_byte=0.01)


class Consumer:
    """Takes every event of a session on a thread of its own and checks each
    against the rules; what the tests speak and cancel goes through it, so
    that the checker knows every utterance before its first event, and the
    cancels before the events taken after them."""

    def __init__(self, speech, checker: SpeechChecker):
        self.speech = speech
        self.checker = checker
        self.events = []
        self._lock = threading.Lock()
        self._changed = threading.Condition(self._lock)
        self._floor = 0
        self._last = 0
        self._error = None
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def speak(self, sequence) -> int:
        with self._lock:
            number = self.speech.speak(sequence)
            self.checker.spoken(number, sequence)
            self._last = number
        return number

    def cancel(self) -> None:
        self.speech.cancel()
        with self._lock:
            self._floor = self._last + 1

    def _run(self):
        events = self.speech.events()
        try:
            while True:
                floor = self._floor  # read before the take: a cancel that returned before it
                event = next(events, None)
                with self._lock:
                    if event is None:
                        return
                    self.events.append(event)
                    self.checker.check(event, floor)
                    self._changed.notify_all()
        except BaseException as error:
            with self._lock:
                self._error = error
                self._changed.notify_all()

    def _raise(self):
        if self._error is not None:
            raise self._error

    def wait_for(self, condition, timeout: float = TIMEOUT):
        with self._lock:
            if not self._changed.wait_for(lambda: self._error or condition(), timeout):
                raise AssertionError(f"not within {timeout} s; the last events: "
                                     f"{self.events[-5:]}")
            self._raise()

    def ending(self, number: int, timeout: float = TIMEOUT):
        self.wait_for(lambda: number in self.checker.endings, timeout)
        return self.checker.endings[number]

    def close(self):
        self.speech.close()
        self._thread.join(TIMEOUT)
        with self._lock:
            self._raise()
        self.checker.finish()


def read_all_utterances(count: int, sentences: int = 3, first_mark: int = 1000):
    """A long text as a screen reader's read-all speaks it: utterances of a
    few sentences, with a mark after every sentence. Every chunk's words
    differ from every other's, so the audio tells where it belongs."""
    utterances = []
    mark = first_mark
    for number in range(count):
        sequence = []
        for _ in range(sentences):
            sequence += [f"Абзац {number}, часть {mark}: слова {mark + 1}, и ещё {mark + 2}.",
                         mark]
            mark += 3
        utterances.append(sequence)
    return utterances


def engine_texts(record):
    """The texts the engine was given, in order."""
    return [bytes.fromhex(line.split(" ", 2)[2]) for line in record.lines()
            if line.startswith("speakText ")]


def chunk_texts(expected):
    return [event[1] for event in expected if event[0] == "audio" and event[2] == 0]


def chunk_audio_sizes(expected):
    """The bytes of audio of each chunk, in order."""
    sizes = []
    for event in expected:
        if event[0] == "audio":
            if event[2] == 0:
                sizes.append(0)
            sizes[-1] += event[4]
    return sizes


# ---- read all --------------------------------------------------------------

READ_ALL_FAULTS = {
    # fault: (engine settings of the first host, where the fault strikes)
    "none": ({}, None),
    "crash": ({"BRIVOX_FAKE_CRASH_AT": str(2 * READ_ALL)}, 2 * READ_ALL),
    "hang": ({"BRIVOX_FAKE_HANG_WORD": f"Абзац {READ_ALL // 2},"}, None),
}


@pytest.mark.both_hosts
@pytest.mark.parametrize("fault", sorted(READ_ALL_FAULTS))
def test_read_all_reaches_every_mark(fault, speech_maker, profile, record):
    engine, crash_at = READ_ALL_FAULTS[fault]
    speech = speech_maker(engine, {}, **QUICK_HANG)
    consumer = Consumer(speech, SpeechChecker(profile))
    speech.set_rate(7)
    speech.set_pitch_min(30)
    speech.set_dictionary(True)
    numbers = [consumer.speak(sequence) for sequence in read_all_utterances(READ_ALL)]
    consumer.wait_for(lambda: len(consumer.checker.endings) == len(numbers), 4 * TIMEOUT)
    consumer.close()

    # The utterance the fault struck fails; every other one is read whole.
    struck = None
    if fault == "crash":
        sent = 0
        for number in numbers:
            sent += len(chunk_texts(consumer.checker.expected(number)))
            if sent >= crash_at:
                struck = number
                break
    elif fault == "hang":
        struck = numbers[READ_ALL // 2]
    endings = consumer.checker.endings
    assert [n for n in numbers if not isinstance(endings[n], UtteranceDone)] == (
        [struck] if struck else [])
    restarts = consumer.checker.restarts
    if fault == "none":
        assert restarts == []
        assert record.lines().count("initialize -> 1") == 1
        return
    reason = CRASH_REASON if fault == "crash" else HANG_REASON
    assert isinstance(endings[struck], UtteranceFailed)
    assert len(restarts) == 1 and restarts[0] == endings[struck].reason
    assert re.fullmatch(reason, restarts[0]), restarts[0]
    # The new host got every setting again before any speech.
    lines = record.lines()
    second = [i for i, line in enumerate(lines) if line == "initialize -> 1"][1]
    assert lines[second + 1:second + 5] == [
        "set_callbacks audio index done", "set_rate 7", "set_pitch_min 30", "set_dictionary 1"]


# ---- the storm -------------------------------------------------------------

STORM_FAULTS = {
    # fault: (engine settings of the first host, utterances)
    "none": ({}, STORM),
    "crash": ({"BRIVOX_FAKE_CRASH_AT": "3"}, STORM // 5),
    "hang": ({"BRIVOX_FAKE_HANG_WORD": "Стоп"}, STORM // 5),
}


@pytest.mark.both_hosts
@pytest.mark.parametrize("fault", sorted(STORM_FAULTS))
def test_a_typing_storm_keeps_every_rule(fault, speech_maker, profile):
    engine, count = STORM_FAULTS[fault]
    seed = int(os.environ.get("TARNWICK_TEST_SEED") or random.randrange(2**32))
    print(f"storm of {count} utterances, seed {seed} (TARNWICK_TEST_SEED)")
    rng = random.Random(seed)
    speech = speech_maker(engine, {}, **QUICK_HANG)
    consumer = Consumer(speech, SpeechChecker(profile))
    hang_at = count // 2 if fault == "hang" else None
    finished = {}
    for i in range(count):
        word = "Стоп" if i == hang_at else "Слово"
        number = consumer.speak([f"{word} {i}.", i])
        if i == hang_at or rng.random() < 0.03:  # left to finish
            finished[number] = consumer.ending(number)
        else:
            time.sleep(rng.uniform(0, 0.02))
            consumer.cancel()
    # The last is left to finish, so that a fault is over before the end.
    last = consumer.speak(["Конец.", count])
    assert isinstance(consumer.ending(last), UtteranceDone)
    consumer.close()

    checker = consumer.checker
    assert checker.count(UtteranceCancelled) > count // 2
    failed = {number: ending for number, ending in checker.endings.items()
              if isinstance(ending, UtteranceFailed)}
    # Whatever was left to finish was spoken to its end, but for what the
    # fault struck.
    assert {number for number, ending in finished.items()
            if not isinstance(ending, UtteranceDone)} <= set(failed)
    if fault == "none":
        assert failed == {} and checker.restarts == []
        return
    # One fault, one new host; the utterance it struck failed (for a hang,
    # the one with the word), at most one.
    assert len(checker.restarts) == 1
    assert re.fullmatch(CRASH_REASON if fault == "crash" else HANG_REASON, checker.restarts[0])
    assert all(ending.reason == checker.restarts[0] for ending in failed.values())
    if fault == "hang":
        assert list(failed) == [hang_at + 1]  # numbers start at 1
    assert len(failed) <= 1


# ---- cancel ----------------------------------------------------------------

def test_after_a_cancel_only_the_chunk_being_spoken_stands_before_new_speech(
        speech_maker, profile, record):
    # At real time each chunk takes about a second; the engine speaks a chunk
    # to its end whatever the host answers.
    speech = speech_maker({"BRIVOX_FAKE_SPEED": "1"}, hang_timeout=5.0,
                          hang_timeout_per_byte=2 * DEFAULT_MS_PER_BYTE / 1000)
    consumer = Consumer(speech, SpeechChecker(profile))
    old = consumer.speak(["Первое длинное предложение, второе длинное предложение, "
                          "третье длинное предложение.", 1])
    consumer.wait_for(lambda: any(isinstance(event, SpeechAudio) for event in consumer.events))
    consumer.cancel()
    new = consumer.speak(["Новое.", 2])
    assert isinstance(consumer.ending(new), UtteranceDone)
    consumer.close()
    assert isinstance(consumer.checker.endings[old], UtteranceCancelled)
    # The engine got the first chunk of the old speech, and then the new.
    old_chunks = chunk_texts(consumer.checker.expected(old))
    assert engine_texts(record) == [old_chunks[0]] + chunk_texts(consumer.checker.expected(new))
    paced = [line for line in record.lines() if line.startswith("thread: paced ")]
    assert not paced[0].endswith(" dropped=0")  # the host silenced the rest of it


def test_a_blocked_callback_blocks_neither_cancel_nor_the_host(speech_maker, profile, record):
    gate, blocked = threading.Event(), threading.Event()
    received = []

    def on_event(event):
        received.append(event)
        if isinstance(event, SpeechAudio) and not blocked.is_set():
            blocked.set()
            gate.wait(TIMEOUT)

    speech = speech_maker(callback=on_event)
    with pytest.raises(RuntimeError, match="passes its events to its callback"):
        next(speech.events())
    checker = SpeechChecker(profile)
    sequence = read_all_utterances(1, sentences=4)[0]
    old = speech.speak(sequence)
    checker.spoken(old, sequence)
    assert blocked.wait(TIMEOUT)
    # While the callback is held, the host's output is still read (the
    # engine finishes every chunk) and it still takes commands.
    speech.set_rate(9)
    chunks = len(chunk_texts(checker.expected(old)))
    deadline = time.monotonic() + TIMEOUT
    while (sum(line.startswith("thread: paced ") for line in record.lines()) < chunks
           or "set_rate 9" not in record.lines()) and time.monotonic() < deadline:
        time.sleep(0.05)
    assert "set_rate 9" in record.lines()
    paced = [line for line in record.lines() if line.startswith("thread: paced ")]
    assert len(paced) == chunks and all(line.endswith(" dropped=0") for line in paced)
    started = time.monotonic()
    first_left = speech.cancel()
    assert time.monotonic() - started < 1.0
    new_sequence = ["Новое.", 5]
    new = speech.speak(new_sequence)
    assert new == first_left == old + 1
    checker.spoken(new, new_sequence)
    gate.set()
    deadline = time.monotonic() + TIMEOUT
    while UtteranceDone(new) not in received and time.monotonic() < deadline:
        time.sleep(0.05)
    speech.close()
    # After the event the callback held when cancel() was called, nothing of
    # the old utterance but its end.
    assert received[1:] == [UtteranceCancelled(old)] + [
        event for event in received if getattr(event, "utterance", None) == new]
    for event in received:
        checker.check(event)
    checker.finish()


def test_queued_audio_is_bounded_and_a_cancel_drops_it(speech_maker, profile, record):
    limit = 60_000
    speech = speech_maker(queued_audio_limit=limit)
    checker = SpeechChecker(profile)
    sequence = read_all_utterances(1, sentences=5)[0]
    number = speech.speak(sequence)
    checker.spoken(number, sequence)
    expected = checker.expected(number)
    total_audio = sum(event[4] for event in expected if event[0] == "audio")
    assert total_audio > 3 * limit
    # At 20 times real time the engine would have made all of it by now; the
    # session sent chunks only while less than the limit waited.
    time.sleep(3 * total_audio / (2 * 22050) / 20 + 2)
    chunk_audio = chunk_audio_sizes(expected)
    sent = len(engine_texts(record))
    assert sum(chunk_audio[:sent - 1]) < limit <= sum(chunk_audio[:sent])
    # Taken, the rest flows: to the end of the utterance, every mark reached.
    for event in speech.events(timeout=TIMEOUT):
        checker.check(event)
        if isinstance(event, UtteranceDone):
            break
    # A cancel drops what waits at once.
    again = speech.speak(sequence)
    checker.spoken(again, sequence)
    time.sleep(2)
    speech.cancel()
    assert next(speech.events(timeout=0.5)) == UtteranceCancelled(again)
    with pytest.raises(TimeoutError, match="no speech event within 0.5 s"):
        next(speech.events(timeout=0.5))
    checker.check(UtteranceCancelled(again))
    checker.finish()


# ---- sequences -------------------------------------------------------------

def test_sequences_without_speech_end_once_with_their_marks_and_pauses(speech_maker, record):
    speech = speech_maker()
    with pytest.raises(TypeError, match="not a str"):
        speech.speak("Привет")
    with pytest.raises(TypeError, match="item 1 of the speech sequence is float"):
        speech.speak(["Привет", 1.5])
    with pytest.raises(TypeError, match="item 0 of the speech sequence is bool"):
        speech.speak([True])
    with pytest.raises(ValueError, match="NUL"):
        speech.speak(["При\0вет"])
    with pytest.raises(ValueError, match="cannot be negative"):
        Break(-1)
    with pytest.raises(TypeError, match="rate must be int"):
        speech.set_rate("5")
    with pytest.raises(ValueError, match="rate is 2147483648"):
        speech.set_rate(2**31)
    sequences = [[], [1, Break(50), 2], [""], [" \t\n", 3, Break(0)], [-7, 2**40]]
    numbers = [speech.speak(sequence) for sequence in sequences]
    assert numbers == [1, 2, 3, 4, 5]  # the refused ones took no number
    received = []
    for event in speech.events(timeout=TIMEOUT):
        received.append(event)
        if event == UtteranceDone(5):
            break
    assert received == [
        UtteranceDone(1),
        MarkReached(1, 2), SpeechPause(50, 2), MarkReached(2, 2), UtteranceDone(2),
        UtteranceDone(3),
        MarkReached(3, 4), UtteranceDone(4),
        MarkReached(-7, 5), MarkReached(2**40, 5), UtteranceDone(5)]
    assert engine_texts(record) == []


def test_engine_indices_wrap_within_32_bits(speech_maker, profile, record):
    speech = speech_maker()
    speech._engine_index = 2**31 - 2  # as after two billion chunks
    consumer = Consumer(speech, SpeechChecker(profile))
    number = consumer.speak(read_all_utterances(1, sentences=1)[0])
    assert isinstance(consumer.ending(number), UtteranceDone)
    consumer.close()
    indices = [int(line.split(" ")[1]) for line in record.lines()
               if line.startswith("speakText ")]
    assert indices == [2**31 - 2, 2**31 - 1, 0, 1]


def test_a_text_too_long_for_one_command_is_cut_at_spaces(speech_maker, profile, record):
    speech = speech_maker({"BRIVOX_FAKE_MS_PER_BYTE": "1"})
    text = " ".join(["слово"] * 5000)  # 29,999 bytes and no break
    number = speech.speak([text, 1])
    received = []
    for event in speech.events(timeout=TIMEOUT):
        received.append(event)
        if event == UtteranceDone(number):
            break
    assert received[-2:] == [MarkReached(1, number), UtteranceDone(number)]
    texts = engine_texts(record)
    assert [len(part) for part in texts] == [23999, 5999]
    assert b" ".join(texts) == engine_bytes(text)
    assert sum(len(event.data) for event in received if isinstance(event, SpeechAudio)) == \
        sum(2 * ((len(part) * 22050 + 999) // 1000) for part in texts)


def test_an_address_a_number_and_an_abbreviation_get_no_pause_inside(speech_maker, record):
    speech = speech_maker()
    number = speech.speak(["www.example.org, т.е. 3.14. Да"])
    received = []
    for event in speech.events(timeout=TIMEOUT):
        received.append(event)
        if event == UtteranceDone(number):
            break
    # Cut only after the comma and the last full stop, which a space follows.
    assert [event for event in received if isinstance(event, SpeechPause)] == [
        SpeechPause(200, number), SpeechPause(400, number)]
    texts = engine_texts(record)
    assert len(texts) == 3 and texts[0].endswith(b",") and texts[1].endswith(b".")


# ---- faults and the end ------------------------------------------------------

class WriteSeesTheCrashFirst:
    """A transport that makes one order of a crash's race certain: after the
    first "speakText", a write waits until the host has exited (and so
    fails), and the end of the output is read only after that write."""

    def __init__(self, transport):
        self._transport = transport
        self.spoken = threading.Event()
        self._written = threading.Event()

    def __getattr__(self, name):
        return getattr(self._transport, name)

    def write(self, message):
        if not self.spoken.is_set():
            self._transport.write(message)
            self.spoken.set()  # speakText is the only command before it here
            return
        self._transport.wait(TIMEOUT)
        try:
            self._transport.write(message)
        finally:
            self._written.set()

    def read(self):
        message = self._transport.read()
        if message is None and self.spoken.is_set():
            self._written.wait(TIMEOUT)
        return message


def test_a_crash_is_named_alike_whichever_pipe_shows_it_first(speech_maker, profile):
    wrapped = []

    def wrap(transport):  # the first host only
        if wrapped:
            return transport
        wrapped.append(WriteSeesTheCrashFirst(transport))
        return wrapped[0]

    speech = speech_maker({"BRIVOX_FAKE_CRASH_AT": "1"}, {}, wrap_transport=wrap)
    consumer = Consumer(speech, SpeechChecker(profile))
    first = consumer.speak(["Раз.", 1])
    assert wrapped[0].spoken.wait(TIMEOUT)
    speech.set_rate(40)  # a write after the crash, which fails before the output ends
    assert re.fullmatch(CRASH_REASON, consumer.ending(first).reason)
    again = consumer.speak(["Два.", 2])
    assert isinstance(consumer.ending(again), UtteranceDone)
    consumer.close()
    assert consumer.checker.restarts == [consumer.checker.endings[first].reason]


def test_after_repeated_deaths_the_host_rests_then_starts_again(speech_maker, profile, record):
    crashing = {"BRIVOX_FAKE_CRASH_AT": "1"}
    window = 20.0
    speech = speech_maker(crashing, crashing, {}, max_host_deaths=2, host_death_window=window)
    consumer = Consumer(speech, SpeechChecker(profile))
    first = consumer.speak(["Раз.", 1])
    assert re.fullmatch(CRASH_REASON, consumer.ending(first).reason)
    second = consumer.speak(["Два.", 2])
    waiting = consumer.speak(["Три.", 3])
    # The second host dies too: the utterance it spoke fails for that, and
    # what waits because it is not started again.
    died = consumer.ending(second).reason
    last_death = time.monotonic()
    assert re.fullmatch(CRASH_REASON, died)
    given_up = consumer.ending(waiting).reason
    assert given_up == (f"the host died 2 times within {window:g} s and is not started again "
                        f"until {window:g} s after the last death; the last time: {died}")
    later = consumer.speak(["Четыре.", 4])
    assert consumer.ending(later) == UtteranceFailed(later, given_up)
    assert record.lines().count("initialize -> 1") == 2
    time.sleep(max(0.0, last_death + window + 0.5 - time.monotonic()))
    again = consumer.speak(["Пять.", 5])
    assert isinstance(consumer.ending(again), UtteranceDone)
    consumer.close()
    assert consumer.checker.restarts == [consumer.checker.endings[first].reason, given_up]
    assert record.lines().count("initialize -> 1") == 3


def test_close_ends_every_open_utterance_the_host_and_the_threads(speech_maker, profile, record):
    threads_before = threading.active_count()
    with speech_maker() as speech:
        consumer = Consumer(speech, SpeechChecker(profile))
        numbers = [consumer.speak(sequence) for sequence in read_all_utterances(3)]
        consumer.wait_for(lambda: any(isinstance(event, MarkReached) for event in consumer.events))
        consumer.close()
    assert all(isinstance(consumer.checker.endings[n], UtteranceCancelled) for n in numbers[1:])
    assert record.lines()[-1] == "terminate"  # the host passed on what it held and ended
    with pytest.raises(ValueError, match="the speech session is closed"):
        speech.speak(["Ещё."])
    # A host whose engine hangs is ended after end_timeout.
    with speech_maker({"BRIVOX_FAKE_HANG_WORD": "Стоп"}, end_timeout=1.0) as hung:
        number = hung.speak(["Стоп."])
        deadline = time.monotonic() + TIMEOUT
        while "hang" not in record.lines() and time.monotonic() < deadline:
            time.sleep(0.05)
        started = time.monotonic()
        hung.close()
        assert time.monotonic() - started < 10.0
        assert list(hung.events(timeout=0)) == [UtteranceCancelled(number)]
    deadline = time.monotonic() + 10
    while threading.active_count() > threads_before and time.monotonic() < deadline:
        time.sleep(0.05)
    assert threading.active_count() == threads_before, threading.enumerate()


def test_explain_names_the_entries_behind_the_last_sequence(speech_maker, profile):
    speech = speech_maker()
    assert speech.explain_last() == []
    profile.add_dictionary("рога", "копыта")
    speech.speak(["мгц", 7, "Рога"])
    speech.speak(["Рога и копыта", Break(10)])
    (explanation,) = speech.explain_last()
    assert explanation.prepared == "копыта и копыта"
    (change,) = [change for change in explanation if change.step == "ApplyDictionary"]
    assert change.source == (0, 4)
    ((cause_list, key, value),) = [(c.list, c.key, c.value) for c in change.causes]
    assert (cause_list, key, value) == ("dictionary", "рога", "копыта")
    profile.add_dictionary("копыта", "хвосты")
    with pytest.raises(ValueError, match="profile has changed"):
        speech.explain_last()
    for event in speech.events(timeout=TIMEOUT):
        if event == UtteranceDone(2):
            break
