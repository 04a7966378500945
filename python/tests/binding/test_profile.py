"""Profile against the native library: options read back and kept, every add
function seen in preparation, refused entries, clearing, release, threads."""

import gc
import threading
import time

import pytest

import tarnwick

DEFAULTS = {
    "spell_consonant_words": 1, "dictionary_first": False, "use_dictionary": True,
    "read_text_symbols": False, "join_prepositions_to_numbers": False,
    "join_postpositions_to_numbers": False, "spell_acronyms": False, "read_english": False,
    "split_code_names": False, "read_dotted_numbers": False,
}


@pytest.fixture
def profile(library):
    with tarnwick.Profile(library) as fresh:
        yield fresh


def test_options_not_given_keep_their_values(profile):
    assert profile.get_options() == DEFAULTS
    profile.set_options(dictionary_first=True, read_text_symbols=1)
    profile.set_options(spell_consonant_words=7)
    assert profile.get_options() == dict(DEFAULTS, dictionary_first=True, read_text_symbols=True,
                                         spell_consonant_words=7)
    profile.set_options(use_dictionary=False, dictionary_first=False)
    assert profile.get_options() == dict(DEFAULTS, read_text_symbols=True,
                                         spell_consonant_words=7, use_dictionary=False)
    profile.set_options(spell_consonant_words=0xFFFFFFFF)
    assert profile.get_options()["spell_consonant_words"] == 0xFFFFFFFF
    profile.set_options(spell_acronyms=True)
    assert profile.get_options() == dict(DEFAULTS, read_text_symbols=True, use_dictionary=False,
                                         spell_consonant_words=0xFFFFFFFF, spell_acronyms=True)


@pytest.mark.parametrize("name", ["spell_acronyms", "read_english", "split_code_names",
                                  "read_dotted_numbers"])
def test_options_with_functions_of_their_own_are_set_alone(name, profile):
    profile.set_options(**{name: 1})
    assert profile.get_options() == dict(DEFAULTS, **{name: True})
    profile.set_options(dictionary_first=True)
    profile.set_options(**{name: False})
    assert profile.get_options() == dict(DEFAULTS, dictionary_first=True)


def test_options_take_effect(profile):
    assert profile.prepare("ФСБ") == "эфэсбэ"
    profile.set_options(spell_consonant_words=0)
    assert profile.prepare("ФСБ") == "ФСБ"
    profile.add_text_symbol("%", "процент")
    assert profile.prepare("5%") == "5%"
    profile.set_options(read_text_symbols=True)
    assert profile.prepare("5%") == "5 процент"
    assert profile.prepare("ФСБ") == "ФСБ"  # kept while another option changed


@pytest.mark.parametrize("arguments,error", [
    ({"spell_consonant_words": -1}, ValueError),
    ({"spell_consonant_words": 2**32}, ValueError),
    ({"spell_consonant_words": "1"}, ValueError),
    ({"use_dictionaries": True}, TypeError),
])
def test_set_options_refuses(arguments, error, profile):
    with pytest.raises(error):
        profile.set_options(**arguments)
    assert profile.get_options() == DEFAULTS


# (method, arguments, text, prepared) on a fresh profile.
FILL_CASES = [
    ("add_dictionary", ("т.е.", "то есть"), "т.е. так", "то есть так"),
    ("add_unicode", ("№", "номер", "знак номера"), "№ 5", "знак номера 5"),
    ("add_unicode", (0x2116, "номер", "знак номера"), "дом№", "домномер"),
    ("add_text_symbol", ("%", "процент"), "5%", "5%"),  # read_text_symbols is off
    ("add_preposition", ("в",), "в доме", "в\ue000доме"),
    ("add_postposition", ("же",), "он же", "он\ue000же"),
    ("add_latin", ("sh", "ш"), "shop", "шop"),
    ("add_single_latin", ("b", "бэ"), "a b", "a бэ"),
    ("set_decimal_point", (",",), "3,14", "3 запятая 14"),
    ("set_decimal_point", ("целых",), "3,14", "3 целых 14"),
    ("add_word", ("Chrome", "хром"), "CHROME, chromebook", "хром, chromebook"),
    ("add_acronym", ("USB", True), "USB", "U S B"),  # no letter readings: the letters
    ("set_options", ({"spell_acronyms": True}), "США", "эс ша а"),
]


@pytest.mark.parametrize("method,arguments,text,prepared", FILL_CASES)
def test_every_setter_reaches_preparation(method, arguments, text, prepared, profile):
    if isinstance(arguments, dict):
        getattr(profile, method)(**arguments)
    else:
        getattr(profile, method)(*arguments)
    assert profile.prepare(text) == prepared


@pytest.mark.parametrize("method,arguments,error,message", [
    ("add_dictionary", ("", "x"), ValueError, "dictionary key is empty"),
    ("add_preposition", ("",), ValueError, "preposition is empty"),
    ("add_latin", ("a\0b", "x"), ValueError, "NUL character at index 1"),
    ("add_text_symbol", ("%%", "x"), ValueError, "is not one UTF-16 unit"),
    ("add_text_symbol", ("\U0001F600", "x"), ValueError, "is not one UTF-16 unit"),
    ("add_unicode", (0x1F600, "a", "b"), ValueError, "outside U\\+0001 to U\\+FFFF"),
    ("add_unicode", (0, "a", "b"), ValueError, "outside U\\+0001 to U\\+FFFF"),
    ("add_unicode", ("ab", "a", "b"), ValueError, "not one character"),
    ("add_dictionary", ("a", None), TypeError, "dictionary value must be str"),
    ("add_word", ("e-mail", "имейл"), ValueError, "neither a Latin or Russian letter"),
    ("add_word", ("", "x"), ValueError, "neither a Latin or Russian letter"),
    ("add_word", ("caf\u00e9", "кафе"), ValueError, "neither a Latin or Russian letter"),
    ("add_acronym", ("Usb", True), ValueError, "not two or more capitals"),
    ("add_acronym", ("UФ", True), ValueError, "not two or more capitals"),
    ("add_acronym", ("U", True), ValueError, "not two or more capitals"),
    ("add_file_extension", (".pdf", "пдф"), ValueError, "neither a Latin letter nor a digit"),
    ("add_file_extension", ("пдф", "пдф"), ValueError, "neither a Latin letter nor a digit"),
    ("add_file_extension", ("", "x"), ValueError, "neither a Latin letter nor a digit"),
    ("add_file_extension", ("pdf", None), TypeError, "file extension reading must be str"),
    ("add_currency", ("US$", "a", "b", "c"), ValueError, "is not one UTF-16 unit"),
    ("add_currency", ("\U0001F4B5", "a", "b", "c"), ValueError, "is not one UTF-16 unit"),
    ("add_currency", ("р", "рубль", "рубля", "рублей"), ValueError, "is not one UTF-16 unit"),
    ("add_currency", ("5", "a", "b", "c"), ValueError, "is not one UTF-16 unit"),
    ("add_currency", ("\u00a0", "a", "b", "c"), ValueError, "is not one UTF-16 unit"),
    ("add_currency", ("$", "доллар", "", "долларов"), ValueError, "currency form few is empty"),
    ("add_currency", ("$", "доллар", "доллара", None), TypeError,
     "currency form many must be str"),
    ("add_year_preposition", ("в 2019", "году"), ValueError, "not a Latin or Russian letter"),
    ("add_year_preposition", ("", "году"), ValueError, "not a Latin or Russian letter"),
])
def test_entries_the_library_would_ignore_are_refused(method, arguments, error, message,
                                                      profile):
    with pytest.raises(error, match=message):
        getattr(profile, method)(*arguments)


# (method, arguments, a document that removes the entry's key, compared as
# its list compares keys): such a removal warns when it finds nothing, so it
# tells whether the library stored what the kit let through.
STORED_CASES = [
    ("add_file_extension", ("pdf", "пэ дэ эф"), '{"file_extensions": [["PDF", null]]}'),
    ("add_file_extension", ("7z", ""), '{"file_extensions": [["7Z", null]]}'),
    ("add_currency", ("$", "доллар", "доллара", "долларов"), '{"currencies": [["$", null]]}'),
    ("add_currency", ("\u0192", "флорин", "флорина", "флоринов"),
     '{"currencies": [["\u0192", null]]}'),
    ("add_year_preposition", ("В", "году"), '{"year_prepositions": [["в", null]]}'),
]


@pytest.mark.parametrize("method,arguments,removal", STORED_CASES)
def test_entries_the_kit_lets_through_are_stored(method, arguments, removal, profile):
    warning, = profile.load(removal)
    assert warning.endswith(" has no earlier entry to remove")
    getattr(profile, method)(*arguments)
    assert profile.load(removal) == []


def test_clear_returns_to_the_defaults(profile):
    profile.set_options(spell_consonant_words=0, use_dictionary=False, spell_acronyms=True,
                        read_english=True, split_code_names=True, read_dotted_numbers=True)
    profile.add_dictionary("дом", "здание")
    profile.add_word("дом", "здание")
    profile.add_acronym("ФСБ", True)
    profile.clear()
    assert profile.get_options() == DEFAULTS
    assert profile.prepare("дом ФСБ") == "дом эфэсбэ"


def test_a_closed_profile_refuses_calls(library):
    with tarnwick.Profile(library) as profile:
        profile.add_dictionary("a", "b")
    profile.close()  # a second close does nothing
    with pytest.raises(ValueError, match="the profile is closed"):
        profile.prepare("a")
    with pytest.raises(ValueError, match="the profile is closed"):
        profile.add_preposition("в")


def test_profiles_are_released_when_closed_or_collected(library_path):
    library = tarnwick.Library(library_path)
    destroy = library.dll.tarnwick_helper_profile_destroy
    destroyed = []

    def recording_destroy(handle):
        destroyed.append(handle)
        destroy(handle)

    library.dll.tarnwick_helper_profile_destroy = recording_destroy
    with tarnwick.Profile(library) as kept:
        handle = kept._handle
    assert destroyed == [handle]
    dropped = tarnwick.Profile(library)
    handle = dropped._handle
    del dropped
    gc.collect()
    assert destroyed[-1] == handle and len(destroyed) == 2


def test_preparations_share_a_profile_while_another_thread_changes_it(profile):
    profile.add_dictionary("ключ0ключ", "значение")
    failures = []

    def prepare():
        for _ in range(200):
            result = profile.prepare("ключ0ключ ФСБ")
            if result != "значение эфэсбэ":
                failures.append(result)

    def change():
        for n in range(1, 200):
            profile.add_dictionary(f"ключ{n}ключ", "другое")

    threads = [threading.Thread(target=prepare) for _ in range(3)] + [
        threading.Thread(target=change)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert failures == []
    assert profile.prepare("ключ199ключ") == "другое"


def test_changes_from_threads_each_keep_the_options_the_others_set(profile):
    # set_options reads the options and writes them back with its own: two
    # threads setting different options must not undo each other.
    def toggle():
        for n in range(300):
            profile.set_options(dictionary_first=n % 2 == 1)

    def count():
        for n in range(300):
            profile.set_options(spell_consonant_words=n)

    threads = [threading.Thread(target=toggle), threading.Thread(target=count)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert profile.get_options() == dict(DEFAULTS, dictionary_first=True, spell_consonant_words=299)


def test_closing_waits_for_calls_on_other_threads(library_path):
    # The library leaves destroying a profile in use to its caller: the kit
    # destroys only once no call on it is running, and refuses later calls.
    library = tarnwick.Library(library_path)
    prepare_in_library = library.dll.tarnwick_helper_prepare
    destroy_in_library = library.dll.tarnwick_helper_profile_destroy
    events = []

    def prepare(*arguments):
        events.append("enter")
        time.sleep(0.001)  # widens the window in which a close would hit it
        result = prepare_in_library(*arguments)
        events.append("leave")
        return result

    def destroy(handle):
        events.append("destroy")
        destroy_in_library(handle)

    library.dll.tarnwick_helper_prepare = prepare
    library.dll.tarnwick_helper_profile_destroy = destroy
    profile = tarnwick.Profile(library)
    started = threading.Barrier(3)
    outcomes = []

    def keep_preparing():
        started.wait()
        try:
            while True:
                profile.prepare("ФСБ в доме")
        except ValueError as error:
            outcomes.append(str(error))

    threads = [threading.Thread(target=keep_preparing) for _ in range(2)]
    for thread in threads:
        thread.start()
    started.wait()
    time.sleep(0.01)
    profile.close()
    for thread in threads:
        thread.join()
    assert outcomes == ["the profile is closed"] * 2
    running = 0
    for event in events:
        running += {"enter": 1, "leave": -1, "destroy": 0}[event]
        assert event != "destroy" or running == 0, "destroyed during a call"
    assert events.count("destroy") == 1
