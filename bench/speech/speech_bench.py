"""The speech loop's figures against one host, beside the raw HostClient
path in the same run: speak -> first audio, cancel() return, cancel -> the
last stale audio the host still sent, engine crash -> the next utterance's
first audio, and the client's memory and threads over a long storm.

The engine is the stand-in at 20 times real time (paced audio). Every
transport is wrapped to stamp each message read and written, so both paths
are timed at the same place: where the client's transport reads.

    speech_bench.py <relay.exe> <brivox_trel.exe> <engine dll> [--soak N]"""

import argparse
import collections
import json
import os
import random
import shutil
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "python"))
import tarnwick  # noqa: E402
from tarnwick import (CANCEL_INDEX, Audio, Done, HostClient, Index, SpeechAudio,  # noqa: E402
                      UtteranceCancelled, UtteranceDone, UtteranceFailed)
from tarnwick.relay_transport import RelayTransport  # noqa: E402
from tarnwick.transport import Transport  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINE_RUN = os.path.join(ROOT, "tools", "wine-run.sh")
ENDINGS = (UtteranceDone, UtteranceCancelled, UtteranceFailed)
TIMEOUT = 60.0
# A raw host that sends nothing for this long has stalled.
STALL = 10.0


class StampedTransport(Transport):
    """A transport that stamps the messages it reads and writes while
    `stamping` is set."""

    def __init__(self, inner: Transport):
        self._inner = inner
        self.stamping = False
        self.reads = []
        self.writes = []

    def read(self):
        message = self._inner.read()
        if self.stamping and message is not None:
            self.reads.append((time.monotonic(), message))
        return message

    def write(self, message):
        if self.stamping:
            self.writes.append((time.monotonic(), message))
        self._inner.write(message)

    def start(self, exe_path):
        return self._inner.start(exe_path)

    def stdout_line(self, timeout):
        return self._inner.stdout_line(timeout)

    def stderr_text(self, timeout):
        return self._inner.stderr_text(timeout)

    def wait(self, timeout):
        return self._inner.wait(timeout)

    def kill(self):
        self._inner.kill()

    def open_pipes(self, input_name, output_name):
        self._inner.open_pipes(input_name, output_name)

    def close_input(self):
        self._inner.close_input()

    def close(self):
        self._inner.close()


def kind(message: bytes):
    fields = json.loads(message)
    return fields["type"], fields["data"]


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def ms(seconds):
    return f"{1000 * seconds:.1f}"


class RawSession:
    """The raw HostClient path, started again when its host stalls (the
    32-bit host under the emulator does now and then: tests/emulator/);
    `stalls` counts those."""

    def __init__(self, bench):
        self._bench = bench
        self.stalls = 0
        self._open()

    def _open(self):
        self.transport = self._bench.transport()
        self.client = HostClient(self._bench.exe, transport=self.transport)
        self.events = self.client.events(timeout=STALL)

    def restart(self):
        self.stalls += 1
        self.transport.kill()
        self.transport.close()
        self._open()

    def __enter__(self):
        return self

    def __exit__(self, *exc_info):
        try:
            self.client.close(10)
        except (OSError, RuntimeError):
            pass  # ended by close() itself
        self.transport.close()


class Bench:
    def __init__(self, relay, host, engine, profile, samples):
        self._relay = relay
        self._samples = samples
        self._profile = profile
        self._folder = tempfile.mkdtemp(prefix="speech_bench_")
        shutil.copy(host, os.path.join(self._folder, "brivox_trel.exe"))
        shutil.copy(engine, os.path.join(self._folder, "brivox_trel.dll"))
        self.exe = os.path.join(self._folder, "brivox_trel.exe")
        self.transports = []

    def transport(self, **engine):
        environment = {name: value for name, value in os.environ.items()
                       if not name.startswith("BRIVOX_FAKE_")}
        environment.update(BRIVOX_FAKE_SPEED="20",
                           WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d", **engine)
        made = StampedTransport(RelayTransport([WINE_RUN, self._relay], environment))
        self.transports.append(made)
        return made

    def speech(self, **engine):
        return tarnwick.Speech(self.exe, profile=self._profile,
                               transport_factory=lambda: self.transport(**engine))

    def engine_text(self, text):
        finished = tarnwick.finish_after_rulex(self._profile.prepare(text),
                                               library=self._profile.library)
        return tarnwick.engine_bytes(finished)

    def close(self):
        shutil.rmtree(self._folder, ignore_errors=True)

    # ---- speak -> first audio -------------------------------------------

    def first_audio_raw(self):
        times = []
        with RawSession(self) as raw:
            for i in range(self._samples):
                try:
                    started = time.monotonic()
                    raw.client.speak(self.engine_text(f"Фраза {i}."), i)
                    first = None
                    for event in raw.events:
                        if first is None and isinstance(event, Audio):
                            first = time.monotonic() - started
                        if isinstance(event, Done):
                            break
                    times.append(first)
                except TimeoutError:
                    raw.restart()
        return times, raw.stalls

    def first_audio_speech(self):
        times, failed = [], 0
        with self.speech() as speech:
            events = speech.events(timeout=TIMEOUT)
            for i in range(self._samples):
                started = time.monotonic()
                speech.speak([f"Фраза {i}."])
                first = None
                for event in events:
                    if first is None and isinstance(event, SpeechAudio):
                        first = time.monotonic() - started
                    if isinstance(event, ENDINGS):
                        failed += isinstance(event, UtteranceFailed)
                        break
                if first is not None:
                    times.append(first)
        return times, failed

    # ---- cancel -----------------------------------------------------------

    @staticmethod
    def _last_stale(transport, cancelled_at):
        """Waits for the host's answer to the cancel (at most a second: no
        cancel is written when nothing was left in the host) and returns
        the time from the cancel to the last audio read before it."""
        deadline = time.monotonic() + 1.0
        while time.monotonic() < deadline:
            reads = [read for read in transport.reads if read[0] >= cancelled_at]
            answered = [at for at, message in reads
                        if kind(message) == ("index", str(CANCEL_INDEX))]
            if answered:
                audio = [at for at, message in reads
                         if at <= answered[0] and kind(message)[0] == "audio"]
                return (audio[-1] - cancelled_at) if audio else 0.0
            time.sleep(0.005)
        return 0.0

    def cancel_raw(self, rng):
        returns, stale = [], []
        with RawSession(self) as raw:
            for i in range(self._samples):
                try:
                    raw.client.speak(self.engine_text(f"Длинная фраза номер {i} без конца и края"),
                                     i)
                    next(event for event in raw.events if isinstance(event, Audio))
                    time.sleep(rng.uniform(0, 0.02))
                    raw.transport.reads.clear()
                    raw.transport.stamping = True
                    started = time.monotonic()
                    raw.client.cancel()
                    returns.append(time.monotonic() - started)
                    next(event for event in raw.events if event == Index(CANCEL_INDEX))
                    stale.append(self._last_stale(raw.transport, started))
                    raw.transport.stamping = False
                except TimeoutError:
                    raw.restart()
        return returns, stale, raw.stalls

    def cancel_speech(self, rng):
        returns, stale, failed = [], [], 0
        with self.speech() as speech:
            events = speech.events(timeout=TIMEOUT)
            for i in range(self._samples):
                number = speech.speak([f"Длинная фраза номер {i} без конца и края"])
                first = next(event for event in events
                             if isinstance(event, (SpeechAudio,) + ENDINGS))
                if not isinstance(first, SpeechAudio):
                    failed += 1
                    continue
                time.sleep(rng.uniform(0, 0.02))
                transport = self.transports[-1]  # the host's of now
                transport.reads.clear()
                transport.stamping = True
                started = time.monotonic()
                speech.cancel()
                returns.append(time.monotonic() - started)
                ending = next(event for event in events if isinstance(event, ENDINGS))
                assert ending.utterance == number, ending
                stale.append(self._last_stale(transport, started))
                transport.stamping = False
        return returns, stale, failed

    # ---- a crash -------------------------------------------------------------

    def cold_start_raw(self):
        """What a driver without a restart of its own waits for: a new host
        and its first audio."""
        started = time.monotonic()
        with RawSession(self) as raw:
            try:
                raw.client.speak(self.engine_text("Снова."), 1)
                next(event for event in raw.events if isinstance(event, Audio))
            except TimeoutError:
                return None
            return time.monotonic() - started

    def crash_speech(self):
        """From the write of the speech the engine dies of to the next
        utterance's first audio."""
        with self.speech(BRIVOX_FAKE_CRASH_AT="2") as speech:
            transport = self.transports[-1]
            events = speech.events(timeout=TIMEOUT)
            speech.speak(["Раз."])
            next(event for event in events if isinstance(event, ENDINGS))
            transport.stamping = True
            speech.speak(["Два."])
            speech.speak(["Три."])
            first = next(event for event in events if isinstance(event, SpeechAudio))
            arrived = time.monotonic()
            if first.utterance != 3:  # the host died elsewhere (the emulator's doing)
                return None
            crashed_at = transport.writes[0][0]
            return arrived - crashed_at

    # ---- the soak ----------------------------------------------------------

    def soak(self, count, rng):
        """A storm of `count` utterances, each cancelled after 0-5 ms, one
        in 20 left to finish; RSS and threads every tenth of the way."""
        samples = []
        ended = [0, 0]  # how many utterances ended, the last one's number
        faults = collections.Counter()  # (event, reason): count
        with self.speech() as speech:
            changed = threading.Condition()

            def consume():
                for event in speech.events():
                    if isinstance(event, (tarnwick.HostRestarted, UtteranceFailed)):
                        faults[type(event).__name__, event.reason] += 1
                    if isinstance(event, ENDINGS):
                        with changed:
                            ended[0] += 1
                            ended[1] = event.utterance
                            changed.notify_all()

            consumer = threading.Thread(target=consume, daemon=True)
            consumer.start()
            started = time.monotonic()
            for i in range(count):
                number = speech.speak([f"Слово {i}."])
                if rng.random() < 0.05:
                    with changed:
                        changed.wait_for(lambda: ended[1] >= number, TIMEOUT)
                else:
                    time.sleep(rng.uniform(0, 0.005))
                    speech.cancel()
                if (i + 1) % (count // 10) == 0:
                    samples.append((i + 1, rss_kib(), threading.active_count(),
                                    time.monotonic() - started))
        consumer.join(TIMEOUT)
        return samples, ended[0], faults


def rss_kib():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def report(label, values):
    values = [value for value in values if value is not None]
    return f"{label}: p50 {ms(percentile(values, 0.5))} ms, p99 {ms(percentile(values, 0.99))} ms"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("relay")
    parser.add_argument("host")
    parser.add_argument("engine")
    parser.add_argument("--soak", type=int, default=10000)
    parser.add_argument("--samples", type=int, default=200, help="of each latency")
    parser.add_argument("--seed", type=int, default=19)
    options = parser.parse_args(argv)
    rng = random.Random(options.seed)
    with tarnwick.Profile() as profile:
        profile.load_default()
        bench = Bench(options.relay, options.host, options.engine, profile, options.samples)
        try:
            threads_before, rss_before = threading.active_count(), rss_kib()
            raw_times, raw_stalls = bench.first_audio_raw()
            speech_times, speech_failed = bench.first_audio_speech()
            raw_returns, raw_stale, raw_cancel_stalls = bench.cancel_raw(rng)
            speech_returns, speech_stale, speech_cancel_failed = bench.cancel_speech(rng)
            print(report("speak -> first audio, raw HostClient", raw_times))
            print(report("speak -> first audio, Speech         ", speech_times))
            print(report("cancel() return, raw HostClient      ", raw_returns))
            print(report("cancel() return, Speech              ", speech_returns))
            print(report("cancel -> last stale audio, raw      ", raw_stale))
            print(report("cancel -> last stale audio, Speech   ", speech_stale))
            print(f"raw host stalls (restarted by hand): {raw_stalls + raw_cancel_stalls}; "
                  f"Speech utterances failed: {speech_failed + speech_cancel_failed}")
            cold = [bench.cold_start_raw() for _ in range(3)]
            crash = [bench.crash_speech() for _ in range(3)]
            print("new host -> first audio, raw: " +
                  ", ".join(ms(t) if t is not None else "stalled" for t in cold) + " ms")
            print("crash -> next utterance's first audio, Speech: " +
                  ", ".join(ms(t) if t is not None else "another death" for t in crash) + " ms")
            print(f"before the soak: RSS {rss_before} KiB, {threads_before} threads")
            samples, ended, faults = bench.soak(options.soak, rng)
            for done, rss, threads, seconds in samples:
                print(f"soak {done:6} utterances: RSS {rss} KiB, {threads} threads, "
                      f"{seconds:.0f} s")
            print(f"soak: {ended} of {options.soak} utterances ended; after close "
                  f"{threading.active_count()} threads")
            for (event, reason), count in sorted(faults.items()):
                print(f"soak: {count} x {event}: {reason}")
        finally:
            bench.close()


if __name__ == "__main__":
    main(sys.argv[1:])
