"""Profile.load and Profile.load_default through the library's loader. A
library built before the loader lacks its entry points; only then are these
tests skipped."""

import ctypes
import os

import pytest

import tarnwick
from source_tree import REPO_DIR

LOADER = "tarnwick_helper_profile_load_json"
DEFAULT_LOADER = "tarnwick_helper_profile_load_default"


def needs(library, entry_point):
    if not hasattr(library.dll, entry_point):
        pytest.skip(f"{library.path} has no {entry_point} (a library built before the loader)")


@pytest.fixture
def profile(library):
    needs(library, LOADER)
    with tarnwick.Profile(library) as fresh:
        yield fresh


def symbol_warning(index):
    return f'warning: text_symbols[{index}][0]: "%%" is not one character'


def checked(library, document, strict):
    """The messages of the library's check, called directly."""
    check = library.dll.tarnwick_helper_profile_check_json
    size = ctypes.c_int()
    check(document.encode("utf-8"), int(strict), None, 0, ctypes.byref(size))
    buffer = (ctypes.c_uint16 * size.value)()
    status = check(document.encode("utf-8"), int(strict), buffer, size.value, ctypes.byref(size))
    text = ctypes.string_at(buffer, 2 * (size.value - 1)).decode("utf-16-le")
    return status, text.split("\n")[:-1]


def test_a_document_adds_its_entries_and_sets_only_its_options(profile):
    profile.set_options(spell_consonant_words=0)
    warnings = profile.load('{"options": {"read_text_symbols": true},'
                            ' "dictionary": [["т.е.", "то есть"]],'
                            ' "text_symbols": [["%", "процент"]]}')
    assert warnings == []
    options = profile.get_options()
    assert (options["spell_consonant_words"], options["read_text_symbols"]) == (0, True)
    assert profile.prepare("т.е. 5% ФСБ") == "то есть 5 процент ФСБ"


def test_a_document_from_a_file(profile, tmp_path):
    path = tmp_path / "profile.json"
    path.write_text('\n  {"dictionary": [["дом", "здание"]]}', encoding="utf-8")
    assert profile.load(path) == []
    # A path as str; its entry takes the place of the one loaded before.
    assert profile.load(str(path)) == []
    assert profile.prepare("дом") == "здание"


def test_warnings_are_returned_and_the_rest_is_applied(profile):
    profile.set_options(read_text_symbols=True)
    warnings = profile.load('{"text_symbols": [["%%", "x"], ["%", "процент"]]}')
    assert warnings == [symbol_warning(0)]
    assert profile.prepare("5%") == "5 процент"


def test_strict_makes_warnings_errors_and_applies_nothing(profile, library):
    profile.set_options(read_text_symbols=True)
    document = '{"text_symbols": [["%", "процент"]], "dictionary": [["", "x"]]}'
    with pytest.raises(tarnwick.ProfileError) as failure:
        profile.load(document, strict=True)
    assert failure.value.messages == ["error: dictionary[0][0]: empty key"]
    assert failure.value.messages == checked(library, document, True)[1]
    assert profile.prepare("5%") == "5%"


def test_errors_name_the_file(profile, library, tmp_path):
    path = tmp_path / "broken.json"
    document = '{"dictionary": [["a", "b"]], "prepositions": "в"}'
    path.write_text(document, encoding="utf-8")
    with pytest.raises(tarnwick.ProfileError) as failure:
        profile.load(path)
    status, messages = checked(library, document, False)
    assert status == 2 and messages
    assert failure.value.messages == messages
    assert str(failure.value) == "\n".join(f"{path}: {line}" for line in messages)
    assert profile.prepare("a") == "a"  # nothing applied


def test_messages_longer_than_the_first_buffer_come_whole(profile, library):
    document = '{"text_symbols": [' + ", ".join(['["%%", "x"]'] * 600) + "]}"
    assert profile.load(document) == [symbol_warning(i) for i in range(600)]
    with pytest.raises(tarnwick.ProfileError) as failure:
        profile.load(document, strict=True)
    assert failure.value.messages == [
        symbol_warning(i).replace("warning:", "error:", 1) for i in range(600)]


@pytest.mark.parametrize("source,error,message", [
    ("no_such_profile.json", FileNotFoundError, "no_such_profile.json"),
    ('{"dictionary": [["a\\u0000", "b"]], "x": "\0"}', ValueError, "a NUL byte at byte"),
])
def test_documents_that_cannot_reach_the_library(source, error, message, profile):
    with pytest.raises(error, match=message):
        profile.load(source)


@pytest.fixture
def default(library):
    needs(library, DEFAULT_LOADER)
    with tarnwick.Profile(library) as layered:
        layered.load_default()
        yield layered


# A layer over the default: a text the default reads, its reading there, and
# the layer's reading instead. The Latin pairs read a Latin word only with
# English words off.
@pytest.mark.parametrize("layer,text,by_default,by_layer", [
    ('{"dictionary": [["Т.Е.", "то бишь"]]}', "т.е.", "то есть", "то бишь"),
    ('{"options": {"read_english": false}, "latin": [["SH", "щ"]]}', "shtorm", "шторм",
     "щторм"),
    ('{"single_latin": [[" A", "а"]]}', "буква a", "буква эй", "буква а"),
    ('{"text_symbols": [["%", "проц"]]}', "5%", "5 процентов", "5 проц"),
    ('{"unicode": [{"code": 8470, "alone": "номерок"}]}', "и №", "и номер", "и номерок"),
    ('{"dictionary": [["см.", null]]}', "см.", "смотри", "эсэм."),
    ('{"unicode": [{"code": "№", "remove": true}]}', "и №", "и номер", "и №"),
    ('{"words": [["chrome", "кроум"]]}', "Chrome", "хром", "кроум"),
    ('{"words": [["Firefox", null]]}', "Firefox", "файрфокс", "ф+айерфокс"),
    ('{"acronyms": [["SOS", "read"]]}', "SOS", "эс оу эс", "сос"),
    ('{"dictionary": [["т.", "тэ", "first"]]}', "т.е.", "то есть", "тэе."),
])
def test_a_layer_changes_a_default_reading(default, layer, text, by_default, by_layer):
    assert default.prepare(text) == by_default
    assert default.load(layer, strict=True) == []
    assert default.prepare(text) == by_layer


def test_long_messages_keep_the_warnings_only_a_profile_can_give(default):
    # More than any first buffer of warnings the check also gives, then
    # removals of keys the default does not hold, which only the load can
    # warn about: long keys, a key of \u escapes, an escaped member name.
    keys = ["zzq", "ж" * 3000, "\\u0001" * 500]
    document = ('{"text_symbols": [' + ", ".join(['["%%", "x"]'] * 600) + '], "dictionary": ['
                + ", ".join(f'["{key}", null]' for key in keys)
                + '], "unicode": [{"code": 9999, "re\\u006dove": true}]}')
    shown = ['"zzq"', '"' + "ж" * 3000 + '"', '"' + "\\u0001" * 500 + '"']
    removals = [f"dictionary[{i}][0]: {key} has no earlier entry to remove"
                for i, key in enumerate(shown)] + [
        "unicode[0].code: U+270F has no earlier entry to remove"]
    assert default.load(document) == (
        [symbol_warning(i) for i in range(600)] + ["warning: " + line for line in removals])
    with pytest.raises(tarnwick.ProfileError) as failure:
        default.load(document, strict=True)
    assert failure.value.messages[600:] == ["error: " + line for line in removals]


def test_a_key_twice_in_one_layer_still_warns(default):
    warnings = default.load('{"options": {"read_english": false}, '
                            '"latin": [["sh", "с"], ["Sh", "щ"]]}')
    assert warnings == ['warning: latin[1][0]: "Sh" is also latin[0], whose reading this one '
                        'replaces']
    assert default.prepare("shtorm") == "щторм"
    with pytest.raises(tarnwick.ProfileError):
        default.load('{"latin": [["sh", "с"], ["Sh", "ш"]]}', strict=True)
    assert default.prepare("shtorm") == "щторм"


def test_the_default_profile_is_the_shipped_file(library):
    needs(library, DEFAULT_LOADER)
    shipped = [os.path.join(REPO_DIR, folder, "default_profile.json")
               for folder in ("textprep", "tools")]
    path = next(p for p in shipped if os.path.exists(p))
    text = "Встреча в 10:30, см. www.test.ru, т.е. ФСБ и №5 — 3,5%"
    with tarnwick.Profile(library) as default, tarnwick.Profile(library) as from_file:
        default.load_default()
        from_file.load(path)
        assert default.get_options() == from_file.get_options()
        assert default.prepare(text) == from_file.prepare(text)
        assert default.prepare(text) != tarnwick.Profile(library).prepare(text)
