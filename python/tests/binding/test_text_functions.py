"""The module functions and Profile.prepare against the native library: text
in and out of UTF-16 (astral characters, lone surrogates, a megabyte), the
output-buffer protocol, and Python indices for split and the separator test."""

import pytest

import tarnwick
from tarnwick import Chunk

EMOJI = "\U0001F600"  # two UTF-16 units, one Python character

# (function, text, expected); a fresh profile for "prepare".
TEXT_CASES = [
    ("finish", "", ""),
    ("finish", "мол+око", "мол+око"),
    ("finish", "дом+", "дом"),
    ("finish", "2+2", "22"),
    ("finish", "«кавычки» — тире", '"кавычки" - тире'),
    ("finish", "café", "caf"),
    ("finish", "в\ue000доме", "в\x1fдоме"),
    # Each unit KOI8-R lacks becomes a space, and the spaces merge.
    ("finish", "а" + EMOJI + "б", "а б"),
    ("finish", "a\ud800b", "a b"),
    ("normalize", "10 : 30", "10:30"),
    ("normalize", EMOJI + " 10 — 30", EMOJI + " 10-30"),
    ("normalize", "www.test.ru", "www.test.ru"),
    ("prepare", "", ""),
    ("prepare", "ФСБ", "эфэсбэ"),
    ("prepare", "МГУ", "МГУ"),
    ("prepare", "вкз", "вэказэ"),
    ("prepare", "ФСБ " + EMOJI, "эфэсбэ " + EMOJI),
    ("prepare", "a\ud800b", "a\ud800b"),
    ("single", "ab", "a b"),
    # A character beyond U+FFFF is one item, never parted.
    ("single", "a" + EMOJI + "b", "a " + EMOJI + " b"),
    ("single", "к", "ка"),
]


@pytest.fixture(scope="module")
def profile(library):
    with tarnwick.Profile(library) as fresh:
        yield fresh


def run(function, text, library, profile):
    if function == "finish":
        return tarnwick.finish_after_rulex(text, library=library)
    if function == "normalize":
        return tarnwick.normalize_numeric(text, library=library)
    return profile.prepare(text, single_character=function == "single")


@pytest.mark.parametrize("function,text,expected", TEXT_CASES)
def test_text_results(function, text, expected, library, profile):
    assert run(function, text, library, profile) == expected


@pytest.mark.parametrize("function", ["finish", "normalize", "prepare", "single"])
def test_an_embedded_nul_is_refused_with_its_place(function, library, profile):
    with pytest.raises(ValueError, match="NUL character at index 3"):
        run(function, "abc\0def", library, profile)


@pytest.mark.parametrize("function", ["finish", "normalize", "prepare"])
def test_text_must_be_str(function, library, profile):
    with pytest.raises(TypeError, match="text must be str, not bytes"):
        run(function, b"abc", library, profile)


def test_megabyte_texts(library, profile):
    words = ["ФСБ " + EMOJI] * 175_000
    text = " ".join(words)
    assert len(text) > 1_000_000
    assert profile.prepare(text) == " ".join(["эфэсбэ " + EMOJI] * len(words))
    finished = " ".join(["мол+око"] * 130_000)
    assert tarnwick.finish_after_rulex(finished, library=library) == finished


def test_a_result_longer_than_the_first_buffer_is_fetched_whole(profile):
    # Each "к" is read "ка" and items are parted by spaces: three times longer.
    assert profile.prepare("к" * 5000, single_character=True) == " ".join(["ка"] * 5000)


# ---- split ---------------------------------------------------------------

SPLIT_CASES = [
    # text, arguments, expected (text, end, pause) with Python ends
    ("Привет. Как дела?", ("!.?", 400), [("Привет.", 7, 400), (" Как дела?", 17, 400)]),
    (EMOJI * 2 + "Привет. Как" + EMOJI + " дела?", ("!.?", 400),
     [(EMOJI * 2 + "Привет.", 9, 400), (" Как" + EMOJI + " дела?", 20, 400)]),
    ("Привет. Как дела?", ("!.?", 0), [("Привет. Как дела?", 17, 0)]),
    ("Готово...", (".", 300), [("Готово.", 7, 300), (".", 8, 300), (".", 9, 300)]),
    (EMOJI + "10:30", (), [(EMOJI + "10:", 4, 0), ("30", 6, 0)]),
    ("3.14", (), [("3.14", 4, 0)]),
    ("3.14" + EMOJI, ("", 0, "", 0, True), [("3.", 2, 0), ("14" + EMOJI, 5, 0)]),
    ("a,b;c", (",", 100, ",;", 50), [("a,", 2, 100), ("b;", 4, 50), ("c", 5, 0)]),
    ("", (".", 100), []),
]


@pytest.mark.parametrize("text,arguments,expected", SPLIT_CASES)
def test_split_gives_python_indices(text, arguments, expected, library):
    chunks = tarnwick.split_for_synthesis(text, *arguments, keep_words=False, library=library)
    assert chunks == [Chunk(*chunk) for chunk in expected]


KEEP_WORDS_CASES = [
    # by default no cut falls before a letter or a digit, nor inside a notation
    ("www.example.org. Да", (".", 400), [("www.example.org.", 16, 400), (" Да", 19, 0)]),
    ("т.е. file.txt" + EMOJI + ", 3.14!", (".!", 400, ",", 200, True),
     [("т.е.", 4, 400), (" file.txt" + EMOJI + ",", 15, 200), (" 3.14!", 21, 400)]),
    ("http://x.org/a?b=c 10:30", ("?", 400, ":", 200), [("http://x.org/a?b=c 10:30", 24, 0)]),
    ("a,b", (",", 100), [("a,b", 3, 0)]),
]


@pytest.mark.parametrize("text,arguments,expected", KEEP_WORDS_CASES)
def test_split_keeps_words_whole_by_default(text, arguments, expected, library):
    chunks = tarnwick.split_for_synthesis(text, *arguments, library=library)
    assert chunks == [Chunk(*chunk) for chunk in expected]


def test_split_of_a_megabyte_with_astral_characters(library):
    count = 100_000
    text = ("Да" + EMOJI + " и так. ") * count
    assert len(text) >= 1_000_000
    chunks = tarnwick.split_for_synthesis(text, ".", 300, library=library)
    expected = [Chunk("Да" + EMOJI + " и так.", 10, 300)]
    expected += [Chunk(" Да" + EMOJI + " и так.", 10 + 11 * k, 300) for k in range(1, count)]
    expected.append(Chunk(" ", len(text), 0))
    assert chunks == expected


@pytest.mark.parametrize("breaks,message", [
    (EMOJI, r"primary_breaks\[0\] is U\+1F600"),
    (".\ud83d", r"primary_breaks\[1\] is U\+D83D"),
])
def test_break_characters_must_be_single_units(breaks, message, library):
    with pytest.raises(ValueError, match=message):
        tarnwick.split_for_synthesis("a" + EMOJI, breaks, 100, library=library)


@pytest.mark.parametrize("pause", [2**31, -(2**31) - 1])
def test_pauses_are_32_bit(pause, library):
    with pytest.raises(ValueError, match="primary_pause"):
        tarnwick.split_for_synthesis("a.b", ".", pause, library=library)


# ---- the separator test ---------------------------------------------------

SEPARATOR_CASES = [
    # text, Python index, accept_decimal_marks, expected
    (EMOJI + "10:30", 3, False, True),
    (EMOJI + "10:30", 2, False, False),
    (EMOJI + "10:30", -3, False, True),
    (EMOJI * 3 + "3.14", 4, False, False),
    (EMOJI * 3 + "3.14", 4, True, True),
    (EMOJI + " www.test.ru", 5, False, True),
]


@pytest.mark.parametrize("text,index,accept,expected", SEPARATOR_CASES)
def test_is_core_numeric_separator_takes_python_indices(text, index, accept, expected, library):
    assert tarnwick.is_core_numeric_separator(text, index, accept, library=library) is expected


@pytest.mark.parametrize("text,index", [("10:30", 5), ("10:30", -6), ("", 0)])
def test_is_core_numeric_separator_index_out_of_range(text, index, library):
    with pytest.raises(IndexError):
        tarnwick.is_core_numeric_separator(text, index, library=library)
