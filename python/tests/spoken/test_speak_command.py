"""tools/speak.py as tools/speak.sh runs it, in a process of its own, with
the x86_64 host: the WAV files it writes, measured with sox, last longer for
longer texts and fall silent where the texts pause."""

import os
import subprocess
import sys

import pytest

from source_tree import REPO_DIR

SPEAK = os.path.join(REPO_DIR, "tools", "speak.py")
SENTENCE_PAUSE = 0.4
# A silence at least this long parts two stretches of speech: a sentence's
# pause with espeak-ng's own silence at the ends of its chunks, but not a
# clause's pause (200 ms) or the gaps between words.
SENTENCE_GAP = "0.5"
PARAGRAPH = ("Вчера мы долго гуляли по старому парку. Потом пошёл дождь, и мы вернулись "
             "домой. Вечером пили чай.")
# Texts in order of length, and their sentences.
TABLE = [
    ("Да. Нет.", 2),
    ("Раз, два, три, четыре, пять.", 1),
    ("Раз. Два. Три. Четыре. Пять.", 5),
    (PARAGRAPH, 3),
]


def sox_info(path, option):
    return subprocess.run(["sox", "--i", option, str(path)], check=True, capture_output=True,
                          text=True).stdout.strip()


def speech_stretches(path, folder):
    """How many stretches of speech sox finds between silences of at least
    SENTENCE_GAP seconds."""
    folder.mkdir()
    subprocess.run(["sox", str(path), str(folder / "part.wav"), "silence", "1", "0.05", "0.1%",
                    "1", SENTENCE_GAP, "0.1%", ":", "newfile", ":", "restart"], check=True,
                   capture_output=True)
    return sum(1 for part in folder.iterdir() if float(sox_info(part, "-D")) > 0)


@pytest.fixture(scope="module")
def speak(spoken_build, library_path, tmp_path_factory):
    """Runs speak.py on a text (given, or on standard input after "-") and
    returns the WAV file and what it printed."""
    folder = tmp_path_factory.mktemp("speak")
    environment = dict(os.environ, PYTHONDONTWRITEBYTECODE="1",
                       TARNWICK_WINE_ROOT=spoken_build.wine_root,
                       TARNWICK_HELPER_LIBRARY=library_path)

    def run(name, arguments, stdin=None):
        output = folder / f"{name}.wav"
        done = subprocess.run([sys.executable, SPEAK, "--host", "x86_64", *arguments,
                               str(output)], input=stdin, env=environment, capture_output=True,
                              text=True, timeout=300)
        assert done.returncode == 0, done.stderr
        return output, done.stdout

    return run


@pytest.fixture(scope="module")
def table(speak, tmp_path_factory):
    """Each text of the table spoken: its duration and stretches of speech,
    after the checks of what speak.py printed and of the file's format."""
    folder = tmp_path_factory.mktemp("parts")
    measured = {}
    for number, (text, _) in enumerate(TABLE):
        wav, printed = speak(f"text{number}", [text])
        assert printed.startswith(f"{wav}: ")
        assert "first audio" in printed
        assert [sox_info(wav, option) for option in ("-r", "-c", "-b")] == ["22050", "1", "16"]
        duration = float(sox_info(wav, "-D"))
        assert f"{duration:.2f} s of speech" in printed
        measured[text] = (duration, speech_stretches(wav, folder / str(number)))
    return measured


def test_longer_texts_last_longer_and_pause_between_sentences(table):
    assert [stretches for _, stretches in table.values()] == [n for _, n in TABLE]
    durations = [duration for duration, _ in table.values()]
    assert durations == sorted(durations) and len(set(durations)) == len(durations), durations
    # The same words, with four sentence pauses instead of clause pauses.
    assert durations[2] - durations[1] > 4 * (SENTENCE_PAUSE - 0.2)


def test_a_profile_changes_what_is_heard(speak, table, tmp_path):
    profile = tmp_path / "profile.json"
    profile.write_text('{"dictionary": [["Нет", "Нет, нет и ещё раз нет"]]}', encoding="utf-8")
    changed, _ = speak("changed", ["--profile", str(profile), "-"], stdin="Да. Нет.")
    plain_duration, _ = table["Да. Нет."]
    assert float(sox_info(changed, "-D")) > plain_duration + 1.0
