"""The speech loop of a synthesizer driver: speech sequences in; audio,
pauses, index marks and the end of every utterance out, through the engine
host, in order, across cancels and engine faults.

How it works. speak() prepares a sequence on the caller's thread (see
speech_text) and queues it; cancel() only changes the session's state. Both
hold the session's lock for a moment and never touch the host. Three kinds
of threads do the rest:

- The session thread owns the host: it starts it (again, after a death,
  replaying every setting), writes every command, and watches for hangs. It
  keeps at most one chunk of live speech in the host, and sends the next when
  the engine reports the last one by its index, so that after a cancel no
  more than one chunk of old speech stands before new speech.
- A pump thread per host takes the host's events from the HostClient and
  attributes them: every command written is kept in order (`_in_host`), so
  audio belongs to the oldest chunk not yet reported, and an index closes the
  chunk that carries it, or with CANCEL_INDEX everything up to its cancel.
  Audio of a cancelled utterance is dropped there; the rest is appended to
  the delivery queue, which never blocks.
- With a callback, a delivery thread passes the queue's events to it;
  without, events() hands them out.

A cancel purges the queue of every event of the utterances it cancels and
queues their endings, so that no later hand-out can see one; it writes a
"cancel" command (through the session thread) only when a cancelled chunk is
in the host and no earlier cancel is unanswered, so a cancel storm never
fills the host's queue. Settings are kept as the last value of each, so at
most a few commands are ever queued in the host.

Costs: per utterance, the library's calls on the caller's thread and one
"speakText" per chunk; per event, one lock and one append. A cancel is linear
in the events still queued, which the limit on queued audio bounds."""

import collections
import threading
import time
from typing import Callable, Deque, Dict, Iterator, List, Optional, Sequence, Tuple, Union

from .explanation import Explanation
from .host_client import (CANCEL_INDEX, Audio, HostClient, HostProtocolError, Index,
                          _check_int, _default_transport)
from .profile import Profile
from .speech_events import (Break, HostRestarted, MarkReached, SpeechAudio, SpeechEvent,
                            SpeechPause, UtteranceCancelled, UtteranceDone, UtteranceFailed)
from .speech_text import EngineText, Lexicon, Mark, SequencePreparer, SplitSettings
from .transport import Transport

# Engine indices run through [0, 2**31) and wrap: they fit the host's 32-bit
# values and never meet CANCEL_INDEX.
_ENGINE_INDEX_LIMIT = 2**31
_SETTERS = ("set_voice", "set_rate", "set_accel", "set_pitch_min", "set_pitch_max",
            "set_volume", "set_pause", "set_interpolation", "set_dictionary",
            "enable_decimal_fractions")


class _Utterance:
    __slots__ = ("number", "parts", "in_flight")

    def __init__(self, number: int, parts):
        self.number = number
        self.parts: Deque = collections.deque(parts)
        self.in_flight: Optional[int] = None  # engine index of its chunk in the host


class _SentChunk:
    __slots__ = ("utterance", "engine_index", "size")

    def __init__(self, utterance: int, engine_index: int, size: int):
        self.utterance = utterance
        self.engine_index = engine_index
        self.size = size


_SENT_CANCEL = object()


def _status_text(status: int) -> str:
    # Windows reports a crash as an NTSTATUS such as 0xC0000005.
    return f"0x{status:08X}" if status >= 0x80000000 else str(status)


class Speech:
    """A synthesizer driver's speech loop over one engine host.

    `profile` prepares the texts (default: a profile of the default library
    with the built-in default profile loaded, closed with the session);
    `lexicon`, a callable str -> str, runs where the stress lexicon does,
    between preparation and finishing; `split` says where texts are cut.
    `transport_factory` returns a new Transport for each start of the host
    (default: the Windows transport). With `callback`, every event is passed
    to it on a delivery thread of its own; without, take them from events().

    The host is started here (HostStartError and OSError are raised as
    HostClient raises them); later starts happen on the session thread. A
    host that dies fails the utterance it was speaking and is started again,
    unless it died `max_host_deaths` times within `host_death_window`
    seconds: then every waiting utterance fails, and so does every one spoken
    until that many seconds have passed since the last death, when the next
    utterance starts it again. A host that gives no sign for `hang_timeout`
    seconds plus `hang_timeout_per_byte` for each byte of speech in it is
    ended and handled the same way. A host that should end is given
    `end_timeout` seconds before it is ended. While `queued_audio_limit`
    bytes of audio wait to be taken, no further chunk is sent."""

    def __init__(self, host_exe, *, profile: Optional[Profile] = None,
                 lexicon: Optional[Lexicon] = None,
                 transport_factory: Optional[Callable[[], Transport]] = None,
                 callback: Optional[Callable[[SpeechEvent], None]] = None,
                 split: SplitSettings = SplitSettings(), max_host_deaths: int = 3,
                 host_death_window: float = 30.0, hang_timeout: float = 10.0,
                 hang_timeout_per_byte: float = 0.05, end_timeout: float = 5.0,
                 start_timeout: float = 30.0, queued_audio_limit: int = 1 << 20):
        self._own_profile = profile is None
        if profile is None:
            profile = Profile()
            profile.load_default()
        self._preparer = SequencePreparer(profile, lexicon, split)
        self._profile = profile
        self._host_exe = host_exe
        self._transport_factory = transport_factory or _default_transport
        self._callback = callback
        self._max_host_deaths = max_host_deaths
        self._host_death_window = host_death_window
        self._hang_timeout = hang_timeout
        self._hang_timeout_per_byte = hang_timeout_per_byte
        self._end_timeout = end_timeout
        self._start_timeout = start_timeout
        self._queued_audio_limit = queued_audio_limit

        self._lock = threading.Lock()
        self._wake = threading.Condition(self._lock)  # the session thread's
        self._ready = threading.Condition(self._lock)  # events() and the delivery thread's
        # Utterances, events and the commands in the host.
        self._next_number = 1
        self._last_prepared: List[Tuple[str, str]] = []  # of the last sequence spoken
        self._floor = 1  # utterances below it are cancelled
        self._waiting: Deque[_Utterance] = collections.deque()
        self._events: Deque[SpeechEvent] = collections.deque()
        self._queued_audio = 0
        self._in_host: Deque = collections.deque()
        self._cancel_unanswered = False
        self._engine_index = 0
        self._last_sign = time.monotonic()
        # Settings: the last value of each, and those the host has not had.
        self._settings: Dict[str, Union[int, bool]] = {}
        self._unsent_settings: Dict[str, Union[int, bool]] = {}
        # The host.
        self._host: Optional[HostClient] = None
        self._transport: Optional[Transport] = None
        self._host_serial = 0
        self._host_ended: Optional[str] = None  # the first sign that it ended
        self._output_ended: Optional[str] = None  # how its output ended
        self._pump: Optional[threading.Thread] = None
        self._deaths: Deque[float] = collections.deque()
        self._given_up: Optional[str] = None
        self._retry_at = 0.0
        # The end.
        self._closing = False
        self._finished = False
        self._callback_error: Optional[BaseException] = None
        self._session_error: Optional[BaseException] = None

        try:
            self._start_host()
        except BaseException:
            if self._own_profile:
                profile.close()
            raise
        self._session = threading.Thread(target=self._run_session, daemon=True,
                                         name="tarnwick speech session")
        self._session.start()
        self._delivery: Optional[threading.Thread] = None
        if callback is not None:
            self._delivery = threading.Thread(target=self._run_delivery, daemon=True,
                                              name="tarnwick speech delivery")
            self._delivery.start()

    # ---- the caller's side -------------------------------------------------

    def speak(self, sequence: Sequence[Union[str, int, Break]]) -> int:
        """Queues a sequence of texts, marks (int) and Breaks and returns its
        utterance number at once. Preparing its texts happens here; what that
        raises (a NUL in a text, the lexicon's errors) is raised here, and
        then no utterance is queued."""
        prepared_texts: List[Tuple[str, str]] = []
        parts = self._preparer.parts(sequence, prepared_texts)
        with self._lock:
            if self._closing:
                raise ValueError("the speech session is closed")
            self._last_prepared = prepared_texts
            number = self._next_number
            self._next_number += 1
            self._waiting.append(_Utterance(number, parts))
            self._wake.notify()
        return number

    def explain_last(self) -> List[Explanation]:
        """For a driver's "explain" command: the explanation of each text of
        the last sequence spoken, in order, naming the profile entry or rule
        behind every change preparing made. Only the texts are kept; they are
        explained on demand with the profile, which must still prepare them as
        they were spoken: ValueError when a change of the profile since makes
        it prepare one otherwise."""
        with self._lock:
            prepared_texts = list(self._last_prepared)
        explanations = []
        for text, prepared in prepared_texts:
            explanation = self._preparer.profile.explain(text)
            if explanation.prepared != prepared:
                raise ValueError("the profile has changed since the last sequence was spoken; "
                                 "it now prepares its texts otherwise")
            explanations.append(explanation)
        return explanations

    def cancel(self) -> int:
        """Ends every utterance spoken before this call: each that has not
        ended yet (or whose end has not been handed out) ends cancelled, and
        none of their audio, pauses or marks is handed out after this returns.
        A callback may still get the one event the delivery thread had taken
        already; cancel() never waits for it, nor for the host. Returns the
        first utterance number it leaves alone (the next speak()'s)."""
        with self._lock:
            self._cancel_locked()
            return self._floor

    def _cancel_locked(self) -> None:
        if self._floor == self._next_number:
            return  # nothing spoken since the last cancel
        self._floor = self._next_number
        cancelled = [utterance.number for utterance in self._waiting]
        self._waiting.clear()
        kept: Deque[SpeechEvent] = collections.deque()
        for event in self._events:
            if isinstance(event, (UtteranceDone, UtteranceFailed)):
                cancelled.append(event.utterance)
            elif getattr(event, "utterance", None) is None or isinstance(
                    event, UtteranceCancelled):
                kept.append(event)
        kept.extend(UtteranceCancelled(number) for number in sorted(cancelled))
        self._events = kept
        self._queued_audio = 0
        self._ready.notify_all()
        self._wake.notify()

    def _setting(self, name: str, value) -> None:
        with self._lock:
            if self._closing:
                raise ValueError("the speech session is closed")
            self._settings[name] = value
            self._unsent_settings[name] = value
            self._wake.notify()

    def set_voice(self, voice: int) -> None:
        self._setting("set_voice", _check_int(voice, "voice"))

    def set_rate(self, rate: int) -> None:
        self._setting("set_rate", _check_int(rate, "rate"))

    def set_accel(self, accel: int) -> None:
        self._setting("set_accel", _check_int(accel, "accel"))

    def set_pitch_min(self, pitch: int) -> None:
        self._setting("set_pitch_min", _check_int(pitch, "pitch"))

    def set_pitch_max(self, pitch: int) -> None:
        self._setting("set_pitch_max", _check_int(pitch, "pitch"))

    def set_volume(self, volume: int) -> None:
        self._setting("set_volume", _check_int(volume, "volume"))

    def set_pause(self, pause: int) -> None:
        self._setting("set_pause", _check_int(pause, "pause"))

    def set_interpolation(self, interpolation: int) -> None:
        self._setting("set_interpolation", _check_int(interpolation, "interpolation"))

    def set_dictionary(self, dictionary: bool) -> None:
        self._setting("set_dictionary", bool(dictionary))

    def enable_decimal_fractions(self, decimal_fractions: bool) -> None:
        self._setting("enable_decimal_fractions", bool(decimal_fractions))

    # ---- handing events out ----------------------------------------------

    def _emit_locked(self, event: SpeechEvent) -> None:
        self._events.append(event)
        if isinstance(event, SpeechAudio):
            self._queued_audio += len(event.data)
        self._ready.notify_all()

    def _take(self, timeout: Optional[float]) -> Optional[SpeechEvent]:
        """The next event; None once the session has ended and every event
        was taken. Raises TimeoutError."""
        with self._lock:
            if not self._ready.wait_for(lambda: self._events or self._finished, timeout):
                raise TimeoutError(f"no speech event within {timeout} s")
            if not self._events:
                return None
            event = self._events.popleft()
            if isinstance(event, SpeechAudio):
                full = self._queued_audio >= self._queued_audio_limit
                self._queued_audio -= len(event.data)
                if full and self._queued_audio < self._queued_audio_limit:
                    self._wake.notify()
            return event

    def events(self, timeout: Optional[float] = None) -> Iterator[SpeechEvent]:
        """The events in order, until the session is closed and every event
        was taken. Raises TimeoutError when none comes within `timeout`."""
        if self._callback is not None:
            raise RuntimeError("this session passes its events to its callback")
        while True:
            event = self._take(timeout)
            if event is None:
                return
            yield event

    def _run_delivery(self) -> None:
        while True:
            event = self._take(None)
            if event is None:
                return
            try:
                self._callback(event)
            except BaseException as error:  # raised by close(); later events still go out
                if self._callback_error is None:
                    self._callback_error = error

    # ---- the host's events (pump thread) ---------------------------------

    def _pump_events(self, serial: int, host: HostClient) -> None:
        ended = "the host closed its output pipe"
        try:
            for event in host.events():
                with self._lock:
                    if serial != self._host_serial:
                        return
                    self._on_host_event_locked(event)
        except (HostProtocolError, OSError) as error:
            ended = f"reading the host failed: {error}"
        with self._lock:
            if serial == self._host_serial:
                self._output_ended = ended
                if self._host_ended is None:
                    self._host_ended = ended
                    self._wake.notify()

    def _on_host_event_locked(self, event) -> None:
        self._last_sign = time.monotonic()
        if isinstance(event, Audio):
            head = self._in_host[0] if self._in_host else None
            if isinstance(head, _SentChunk) and head.utterance >= self._floor:
                self._emit_locked(SpeechAudio(event.data, head.utterance))
        elif isinstance(event, Index):
            if event.value == CANCEL_INDEX:
                self._close_sent_locked(lambda entry: entry is _SENT_CANCEL)
                self._cancel_unanswered = False
            else:
                self._close_sent_locked(lambda entry: isinstance(entry, _SentChunk)
                                        and entry.engine_index == event.value)
            self._deliver_ready_locked()
            self._wake.notify()

    def _close_sent_locked(self, is_last) -> None:
        """Closes the commands in the host up to the first for which is_last
        holds; nothing when none does (an index this session never sent)."""
        if not any(is_last(entry) for entry in self._in_host):
            return
        while True:
            entry = self._in_host.popleft()
            if isinstance(entry, _SentChunk) and self._waiting and \
                    self._waiting[0].in_flight == entry.engine_index:
                self._waiting[0].in_flight = None
            if is_last(entry):
                return

    def _deliver_ready_locked(self) -> None:
        """Hands out the marks and pauses that no speech in the host stands
        before, and the end of every utterance that has nothing more."""
        while self._waiting:
            utterance = self._waiting[0]
            if utterance.in_flight is not None:
                return
            while utterance.parts and not isinstance(utterance.parts[0], EngineText):
                part = utterance.parts.popleft()
                if isinstance(part, Mark):
                    self._emit_locked(MarkReached(part.mark, utterance.number))
                else:
                    self._emit_locked(SpeechPause(part.ms, utterance.number))
            if utterance.parts:
                return
            self._waiting.popleft()
            self._emit_locked(UtteranceDone(utterance.number))

    # ---- the session thread ----------------------------------------------

    def _run_session(self) -> None:
        try:
            while True:
                with self._lock:
                    action = self._next_action_locked()
                if action is None:
                    break
                action()
            self._end_host_cleanly()
        except BaseException as error:  # a fault of the session itself: end, and say so
            with self._lock:
                self._session_error = error
                self._closing = True
                self._fail_waiting_locked(f"the speech session failed: {error!r}")
            if self._transport is not None:
                self._transport.close()
        with self._lock:
            self._finished = True
            self._ready.notify_all()

    def _next_action_locked(self):
        """Waits until the session has something to do and returns it as a
        callable to run outside the lock; None once the session closes."""
        while True:
            if self._closing:
                return None
            if self._host_ended is not None:
                return self._handle_death
            if self._host is None:
                if self._waiting:
                    if time.monotonic() < self._retry_at:
                        self._fail_waiting_locked(self._given_up)
                    else:
                        reason = self._given_up
                        return lambda: self._restart(reason, died=False)
                self._wake.wait()
                continue
            self._deliver_ready_locked()
            deadline = self._hang_deadline_locked()
            if deadline is not None and time.monotonic() >= deadline:
                return self._handle_hang
            if self._unsent_settings:
                settings, self._unsent_settings = self._unsent_settings, {}
                return lambda: self._write(lambda host: self._apply(host, settings))
            if self._cancel_needed_locked():
                self._in_host.append(_SENT_CANCEL)
                self._cancel_unanswered = True
                return lambda: self._write(HostClient.cancel)
            chunk = self._next_chunk_locked()
            if chunk is not None:
                data, engine_index = chunk
                return lambda: self._write(lambda host: host.speak(data, engine_index))
            self._wake.wait(None if deadline is None else deadline - time.monotonic())

    def _hang_deadline_locked(self) -> Optional[float]:
        if not self._in_host:
            return None
        size = sum(entry.size for entry in self._in_host if isinstance(entry, _SentChunk))
        return self._last_sign + self._hang_timeout + self._hang_timeout_per_byte * size

    def _cancelled_chunk_unsilenced_locked(self) -> bool:
        """Whether a cancelled chunk stands in the host after its last cancel."""
        for entry in reversed(self._in_host):
            if entry is _SENT_CANCEL:
                return False
            if entry.utterance < self._floor:
                return True
        return False

    def _cancel_needed_locked(self) -> bool:
        return not self._cancel_unanswered and self._cancelled_chunk_unsilenced_locked()

    def _next_chunk_locked(self):
        if not self._waiting or self._waiting[0].in_flight is not None:
            return None
        # One chunk in the host at a time, live or cancelled: then no more
        # than the one the engine is speaking stands before new speech. A
        # chunk sent behind a cancel that is still due would be silenced.
        if any(isinstance(entry, _SentChunk) for entry in self._in_host):
            return None
        if self._queued_audio >= self._queued_audio_limit:
            return None
        utterance = self._waiting[0]
        data = utterance.parts.popleft().data
        engine_index = self._engine_index
        self._engine_index = (engine_index + 1) % _ENGINE_INDEX_LIMIT
        utterance.in_flight = engine_index
        if not self._in_host:
            self._last_sign = time.monotonic()
        self._in_host.append(_SentChunk(utterance.number, engine_index, len(data)))
        return data, engine_index

    @staticmethod
    def _apply(host: HostClient, settings: Dict[str, Union[int, bool]]) -> None:
        for name, value in settings.items():
            getattr(host, name)(value)

    def _write(self, command: Callable[[HostClient], None]) -> None:
        try:
            command(self._host)
        except (OSError, ValueError) as error:  # the host or its pipe is gone
            with self._lock:
                if self._host_ended is None:
                    self._host_ended = f"writing to the host failed: {error}"

    # ---- the host's life (session thread) ---------------------------------

    def _start_host(self) -> None:
        """Starts a host, replays the settings and starts its pump. Raises
        what starting it raises."""
        transport = self._transport_factory()
        host = HostClient(self._host_exe, transport=transport, start_timeout=self._start_timeout)
        with self._lock:
            settings = dict(self._settings)
            self._unsent_settings = {}
        try:
            self._apply(host, settings)
        except BaseException:
            transport.kill()
            transport.close()
            raise
        with self._lock:
            self._host_serial += 1
            self._host, self._transport, self._host_ended = host, transport, None
            self._output_ended = None
            self._in_host.clear()
            self._cancel_unanswered = False
            self._pump = threading.Thread(target=self._pump_events,
                                          args=(self._host_serial, host), daemon=True,
                                          name="tarnwick speech host events")
            self._pump.start()

    def _release_host(self) -> None:
        """Releases the current host, which has ended, and its pump."""
        self._transport.close()
        pump = self._pump
        with self._lock:
            self._host_serial += 1  # late events of this host are ignored
            self._host = self._transport = self._pump = None
            self._host_ended = self._output_ended = None
        if pump is not None:
            pump.join()

    def _end_host(self, kill: bool) -> Tuple[Optional[str], str]:
        """Ends the current host (at once with `kill`, else once it exits by
        itself, or after end_timeout) and releases it; returns the first sign
        that it ended, and how it ended."""
        transport = self._transport
        if kill:
            transport.kill()
        status = transport.wait(self._end_timeout)
        if status is None:
            transport.kill()
            status = transport.wait(self._end_timeout)
            ending = (f"it did not exit within {self._end_timeout:g} s and was ended"
                      + (f" (exit status {_status_text(status)})" if status is not None else ""))
        else:
            ending = f"exit status {_status_text(status)}"
            # A crash closes both pipes at once, and a write may fail before
            # the end of the output is read: the output of a host that exited
            # by itself is read to its end, so that how it ended names the
            # death, whichever the session saw first.
            if not kill and self._pump is not None:
                self._pump.join(self._end_timeout)
        with self._lock:
            sign = self._output_ended if not kill and self._output_ended else self._host_ended
        self._release_host()
        return sign, ending

    def _handle_death(self) -> None:
        sign, ending = self._end_host(kill=False)
        self._after_death(f"{sign}; {ending}")

    def _handle_hang(self) -> None:
        with self._lock:
            silent = time.monotonic() - self._last_sign
        self._end_host(kill=True)
        self._after_death(f"the host gave no sign for {silent:.1f} s while speaking, and was "
                          "ended")

    def _after_death(self, reason: str) -> None:
        """Fails the utterance the dead host was speaking, and starts a new
        host unless it died too often."""
        with self._lock:
            if self._waiting and self._waiting[0].in_flight is not None:
                self._emit_locked(UtteranceFailed(self._waiting.popleft().number, reason))
            self._in_host.clear()
            self._cancel_unanswered = False
        self._restart(reason)

    def _restart(self, reason: str, died: bool = True) -> None:
        """Starts a new host after the last one ended for `reason`; `died`:
        counts that as a death (not so for a start after giving up)."""
        while True:
            now = time.monotonic()
            with self._lock:
                if self._closing:
                    return
                if died:
                    self._deaths.append(now)
                    while self._deaths and self._deaths[0] <= now - self._host_death_window:
                        self._deaths.popleft()
                    if len(self._deaths) >= self._max_host_deaths:
                        self._given_up = (
                            f"the host died {len(self._deaths)} times within "
                            f"{self._host_death_window:g} s and is not started again until "
                            f"{self._host_death_window:g} s after the last death; the last "
                            f"time: {reason}")
                        self._retry_at = now + self._host_death_window
                        self._fail_waiting_locked(self._given_up)
                        return
            try:
                self._start_host()
            except (OSError, RuntimeError) as error:  # HostStartError is a RuntimeError
                reason, died = f"starting the host failed: {error}", True
                continue
            with self._lock:
                self._given_up = None
                self._emit_locked(HostRestarted(reason))
            return

    def _fail_waiting_locked(self, reason: str) -> None:
        while self._waiting:
            self._emit_locked(UtteranceFailed(self._waiting.popleft().number, reason))

    def _end_host_cleanly(self) -> None:
        """At close: the host passes on what it holds and exits, or is ended."""
        host = self._host
        if host is None:
            return
        try:
            host.close(self._end_timeout)
        except (OSError, RuntimeError):
            pass  # it was ended, or its output failed: the session is over either way
        self._release_host()

    # ---- the end ---------------------------------------------------------

    def close(self) -> None:
        """Cancels what is still open (each such utterance ends cancelled),
        ends the host (it is given end_timeout seconds, then ended) and the
        session's threads. Events still queued can be taken with events()
        until it ends. Raises the first error a callback raised, or the
        error that ended the session's thread."""
        with self._lock:
            self._cancel_locked()
            self._closing = True
            self._wake.notify()
        current = threading.current_thread()
        if self._session is not current:
            self._session.join()
        if self._delivery is not None and self._delivery is not current:
            self._delivery.join()
        if self._own_profile:
            self._profile.close()
        error = self._session_error or self._callback_error
        self._session_error = self._callback_error = None
        if error is not None:
            raise error

    def __enter__(self) -> "Speech":
        return self

    def __exit__(self, *exc_info) -> None:
        self.close()
