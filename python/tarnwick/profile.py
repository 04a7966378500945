"""A Profile of the library: its settings and lists, and preparation with it."""

import ctypes
import os
import re
import threading
from contextlib import contextmanager
from typing import Dict, List, Optional, Union

from . import _utf16
from .explanation import Explanation
from .library import Library, LibraryError, resolve

PathOrText = Union[str, "os.PathLike[str]"]

_OPTION_NAMES = ("spell_consonant_words", "dictionary_first", "use_dictionary",
                 "read_text_symbols", "join_prepositions_to_numbers",
                 "join_postpositions_to_numbers")
# The options with a set_ and a get_ function of their own.
_OWN_OPTION_NAMES = ("spell_acronyms", "read_english", "split_code_names", "read_dotted_numbers")
# The letters and digits a whole word of the word list is made of.
_WORD_UNIT = re.compile(r"[A-Za-z0-9А-Яа-яЁё]+")
_ACRONYM = re.compile(r"[A-Z]{2,}|[А-ЯЁ]{2,}")
_EXTENSION = re.compile(r"[A-Za-z0-9]+")
_LETTER_WORD = re.compile(r"[A-Za-zА-Яа-яЁё]+")
# What a currency sign may not be: a Latin or Russian letter, an ASCII digit
# or one of Unicode's White_Space characters, as the library decides it.
_NOT_A_SIGN = re.compile("[A-Za-zА-Яа-яЁё0-9\t-\r \x85\xa0\u1680\u2000-\u200a"
                         "\u2028\u2029\u202f\u205f\u3000]")
# Loader statuses.
_LOAD_OK, _LOAD_WARNINGS, _LOAD_ERRORS = 0, 1, 2
# The loader's messages are the check's, plus one warning for each removal of
# a key the profile does not hold. Every removal holds the literal null or
# true (which JSON cannot escape), and its warning is "warning: ", where it
# is (under 40 units), the key as JSON (at most six units per byte of the
# document, for \u escapes) and " has no earlier entry to remove\n". So this
# many units per literal and per byte are always enough: the load's messages,
# which cannot be asked for twice, are never cut short.
_UNITS_PER_REMOVAL = 90
_UNITS_PER_DOCUMENT_BYTE = 6


class ProfileError(ValueError):
    """A profile document the library refused; nothing of it was applied.

    `messages` holds the library's lines ("error: ..." and "warning: ...");
    the text of the exception names the file, when there was one."""

    def __init__(self, messages: List[str], source: Optional[str] = None):
        self.messages = messages
        self.source = source
        prefix = f"{source}: " if source else ""
        super().__init__("\n".join(prefix + line for line in messages))


class _Calls:
    """The calls in flight on one profile, and its closing. The library lets
    any calls share a profile, changes included, but destroying it must wait
    until every other call on it has returned: closing refuses new calls and
    waits for those in flight."""

    def __init__(self):
        self._condition = threading.Condition()
        self._count = 0
        self._closed = False

    @contextmanager
    def call(self):
        with self._condition:
            if self._closed:
                raise ValueError("the profile is closed")
            self._count += 1
        try:
            yield
        finally:
            with self._condition:
                self._count -= 1
                if self._count == 0:
                    self._condition.notify_all()

    @contextmanager
    def closing(self):
        with self._condition:
            self._closed = True
            self._condition.wait_for(lambda: self._count == 0)
            yield


def _document(json_text_or_path: PathOrText):
    """The UTF-8 bytes of a profile document and the file it came from (None
    for a text). A str whose first non-blank character is "{" is the
    document itself; anything else names a file."""
    if isinstance(json_text_or_path, str) and json_text_or_path.lstrip().startswith("{"):
        data, source = json_text_or_path.encode("utf-8"), None
    else:
        source = os.fspath(json_text_or_path)
        with open(source, "rb") as file:
            data = file.read()
    nul = data.find(b"\0")
    if nul >= 0:
        raise ValueError(f"{source or 'the profile document'}: a NUL byte at byte {nul}")
    return data, source


class Profile:
    """The library's settings record. Use it as a context manager, or call
    close(); it is also released when collected."""

    def __init__(self, library: Optional[Library] = None):
        self._library = resolve(library)
        self._calls = _Calls()
        # The library applies each change whole; this also makes set_options'
        # reading and writing of the options one change among the kit's own.
        self._changing = threading.Lock()
        self._handle = self._library.dll.tarnwick_helper_profile_create()
        if not self._handle:
            raise MemoryError("tarnwick_helper_profile_create returned NULL: out of memory")

    @property
    def library(self) -> Library:
        """The library this profile lives in."""
        return self._library

    def close(self) -> None:
        """Releases the profile; later calls on it raise ValueError."""
        if not getattr(self, "_handle", None):
            return
        with self._calls.closing():
            # Read again here: another thread may have closed it meanwhile.
            handle, self._handle = self._handle, None
            if handle:
                self._library.dll.tarnwick_helper_profile_destroy(handle)

    def __del__(self):
        self.close()

    def __enter__(self) -> "Profile":
        return self

    def __exit__(self, *exc_info) -> None:
        self.close()

    def _live(self):
        if not self._handle:
            raise ValueError("the profile is closed")
        return self._handle

    def _change(self, name: str, *arguments) -> None:
        with self._calls.call(), self._changing:
            getattr(self._library.dll, "tarnwick_helper_profile_" + name)(self._live(), *arguments)

    # ---- options ---------------------------------------------------------

    def _own_option(self, verb: str, name: str):
        """The library's set_ or get_ function of an option that has its own."""
        return getattr(self._library.dll, f"tarnwick_helper_profile_{verb}_{name}")

    def get_options(self) -> Dict[str, Union[int, bool]]:
        """The options: spell_consonant_words as an int, the rest as bools."""
        count = ctypes.c_uint()
        flags = [ctypes.c_int() for _ in range(5)]
        with self._calls.call(), self._changing:
            # Read under the kit's own lock, so that all come from one state.
            handle = self._live()
            self._library.dll.tarnwick_helper_profile_get_options(
                handle, ctypes.byref(count), *(ctypes.byref(flag) for flag in flags))
            own = {name: self._own_option("get", name)(handle) == 1 for name in _OWN_OPTION_NAMES}
        values = [count.value] + [flag.value != 0 for flag in flags]
        return dict(zip(_OPTION_NAMES, values), **own)

    def set_options(self, *, spell_consonant_words: Optional[int] = None,
                    dictionary_first: Optional[bool] = None,
                    use_dictionary: Optional[bool] = None,
                    read_text_symbols: Optional[bool] = None,
                    join_prepositions_to_numbers: Optional[bool] = None,
                    join_postpositions_to_numbers: Optional[bool] = None,
                    spell_acronyms: Optional[bool] = None,
                    read_english: Optional[bool] = None,
                    split_code_names: Optional[bool] = None,
                    read_dotted_numbers: Optional[bool] = None) -> None:
        """Sets the options given; the others keep their current values.
        read_english reads a Latin word no other entry reached as the English
        word is said, split_code_names reads getUserName as its words, and
        read_dotted_numbers reads 4.2.1 with "точка" between its parts."""
        given = {
            "spell_consonant_words": spell_consonant_words,
            "dictionary_first": dictionary_first,
            "use_dictionary": use_dictionary,
            "read_text_symbols": read_text_symbols,
            "join_prepositions_to_numbers": join_prepositions_to_numbers,
            "join_postpositions_to_numbers": join_postpositions_to_numbers,
        }
        own = {"spell_acronyms": spell_acronyms, "read_english": read_english,
               "split_code_names": split_code_names, "read_dotted_numbers": read_dotted_numbers}
        if spell_consonant_words is not None and (
                not isinstance(spell_consonant_words, int)
                or not 0 <= spell_consonant_words <= 0xFFFFFFFF):
            raise ValueError("spell_consonant_words must be an int in [0, 4294967295], not "
                             f"{spell_consonant_words!r}")
        with self._calls.call(), self._changing:
            handle = self._live()
            count = ctypes.c_uint()
            flags = [ctypes.c_int() for _ in range(5)]
            self._library.dll.tarnwick_helper_profile_get_options(
                handle, ctypes.byref(count), *(ctypes.byref(flag) for flag in flags))
            values = [count.value] + [flag.value for flag in flags]
            for position, name in enumerate(_OPTION_NAMES):
                if given[name] is not None:
                    values[position] = int(given[name]) if position == 0 else int(bool(given[name]))
            self._library.dll.tarnwick_helper_profile_set_options(handle, *values)
            for name, value in own.items():
                if value is not None:
                    self._own_option("set", name)(handle, int(bool(value)))

    def set_decimal_point(self, text: str) -> None:
        """The word for a decimal mark: "." reads "точка", "," reads "запятая",
        another text is read as it stands, and "" switches the reading off."""
        self._change("set_decimal_point", _utf16.to_units(text, "decimal point"))

    # ---- lists -----------------------------------------------------------

    @staticmethod
    def _key(key: str, what: str) -> ctypes.Array:
        if _utf16.require_str(key, what) == "":
            raise ValueError(f"{what} is empty; the library would ignore it")
        return _utf16.to_units(key, what)

    def add_preposition(self, word: str) -> None:
        self._change("add_preposition", self._key(word, "preposition"))

    def add_postposition(self, word: str) -> None:
        self._change("add_postposition", self._key(word, "postposition"))

    def add_dictionary(self, key: str, value: str) -> None:
        self._change("add_dictionary", self._key(key, "dictionary key"),
                     _utf16.to_units(value, "dictionary value"))

    def add_unicode(self, code: Union[int, str], in_word: str, alone: str) -> None:
        """A reading of one character: `in_word` where it touches a letter,
        `alone` on its own. `code` is the character or its code point."""
        if isinstance(code, str):
            if len(code) != 1:
                raise ValueError(f"code {code!r} is not one character")
            code = ord(code)
        if isinstance(code, bool) or not isinstance(code, int):
            raise TypeError(f"code must be int or a one-character str, not {type(code).__name__}")
        if not 0 < code <= 0xFFFF:
            raise ValueError(
                f"code {code} is outside U+0001 to U+FFFF; the library reads single UTF-16 "
                "units, so it would never match")
        self._change("add_unicode", code, _utf16.to_units(in_word, "in_word"),
                     _utf16.to_units(alone, "alone"))

    def add_latin(self, key: str, value: str) -> None:
        self._change("add_latin", self._key(key, "Latin key"),
                     _utf16.to_units(value, "Latin value"))

    def add_single_latin(self, key: str, value: str) -> None:
        self._change("add_single_latin", self._key(key, "single Latin key"),
                     _utf16.to_units(value, "single Latin value"))

    def add_text_symbol(self, key: str, value: str) -> None:
        _utf16.require_str(key, "text symbol")
        if _utf16.unit_count(key) != 1:
            raise ValueError(f"text symbol {key!r} is not one UTF-16 unit; the library would "
                             "ignore it")
        self._change("add_text_symbol", _utf16.to_units(key, "text symbol"),
                     _utf16.to_units(value, "text symbol reading"))

    def add_word(self, word: str, reading: str) -> None:
        """A reading of a whole word, matched without regard to case before
        any Latin letter is read; `word` holds only Latin or Russian letters
        and digits 0-9. The first entry for a word is used."""
        _utf16.require_str(word, "word")
        if not _WORD_UNIT.fullmatch(word):
            raise ValueError(f"word {word!r} holds a character that is neither a Latin or "
                             "Russian letter nor a digit 0-9; the library would ignore it")
        self._change("add_word", _utf16.to_units(word, "word"),
                     _utf16.to_units(reading, "word reading"))

    def add_acronym(self, word: str, spell: bool) -> None:
        """Spells `word` by its letter names (spell=True) or reads it as a word
        (False), whatever the spell_acronyms option guesses; `word` is two or
        more capitals, all Latin or all Russian, and matches with its case."""
        _utf16.require_str(word, "acronym")
        if not _ACRONYM.fullmatch(word):
            raise ValueError(f"acronym {word!r} is not two or more capitals of one script "
                             "(Latin or Russian); the library would ignore it")
        self._change("add_acronym", _utf16.to_units(word, "acronym"), 1 if spell else 0)

    def add_file_extension(self, extension: str, reading: str) -> None:
        """Reads a dot between a name and `extension` as "точка" and the
        extension as `reading` ("script.py" with ("py", "пай") reads "script
        точка пай"); `extension` holds only Latin letters and digits 0-9, no
        dot, and matches without regard to case. The first entry for an
        extension is used."""
        _utf16.require_str(extension, "file extension")
        if not _EXTENSION.fullmatch(extension):
            raise ValueError(f"file extension {extension!r} holds a character that is neither a "
                             "Latin letter nor a digit 0-9 (or is empty); the library would "
                             "ignore it")
        self._change("add_file_extension", _utf16.to_units(extension, "file extension"),
                     _utf16.to_units(reading, "file extension reading"))

    def add_currency(self, sign: str, one: str, few: str, many: str) -> None:
        """Reads `sign` before or after a number after the number, in the
        form the number asks for: `one` after 1, 21, ... (not 11), `few`
        after 2-4, 22-24, ... (not 12-14) and after a fraction, `many` after
        any other number. `sign` is one UTF-16 unit that is neither a Latin
        or Russian letter, a digit 0-9 nor white space; no form is empty. The
        first entry for a sign is used."""
        _utf16.require_str(sign, "currency sign")
        if _utf16.unit_count(sign) != 1 or _NOT_A_SIGN.fullmatch(sign):
            raise ValueError(f"currency sign {sign!r} is not one UTF-16 unit other than a Latin or "
                             "Russian letter, a digit 0-9 or white space; the library would "
                             "ignore it")
        forms = [self._key(form, f"currency form {name}")
                 for form, name in ((one, "one"), (few, "few"), (many, "many"))]
        self._change("add_currency", _utf16.to_units(sign, "currency sign"), *forms)

    def add_year_preposition(self, preposition: str, reading: str) -> None:
        """Reads "г." after `preposition` and a number as `reading` (with
        ("в", "году"), "в 2019 г." reads "в 2019 году"); `preposition` holds
        only Latin or Russian letters and matches without regard to case.
        The first entry for a preposition is used."""
        _utf16.require_str(preposition, "year preposition")
        if not _LETTER_WORD.fullmatch(preposition):
            raise ValueError(f"year preposition {preposition!r} holds a character that is not a "
                             "Latin or Russian letter (or is empty); the library would ignore it")
        self._change("add_year_preposition", _utf16.to_units(preposition, "year preposition"),
                     _utf16.to_units(reading, "year preposition reading"))

    def clear(self) -> None:
        """Back to the defaults, with every list empty."""
        self._change("clear")

    # ---- profile documents -----------------------------------------------

    def load(self, json_text_or_path: PathOrText, strict: bool = False) -> List[str]:
        """Applies a JSON profile document, given as its text or as a path:
        only the options it names are set and its list entries are appended,
        except that an entry for a key the profile already holds takes that
        entry's place (a null reading removes it), so a document layered over
        load_default() changes the default's readings. Returns the library's
        warnings (entries it would ignore); with strict they are errors. On
        errors nothing is applied and ProfileError is raised."""
        load_json = self._library.function("tarnwick_helper_profile_load_json")
        data, source = _document(json_text_or_path)
        strict_flag = 1 if strict else 0
        capacity = self._checked_message_size(data, strict_flag)
        removals = data.count(b"null") + data.count(b"true")
        if removals:
            capacity += _UNITS_PER_REMOVAL * removals + _UNITS_PER_DOCUMENT_BYTE * len(data)
        buffer = (ctypes.c_uint16 * capacity)()
        size = ctypes.c_int()
        with self._calls.call(), self._changing:
            status = load_json(self._live(), data, strict_flag, buffer, capacity,
                               ctypes.byref(size))
        if status < 0:
            raise LibraryError("tarnwick_helper_profile_load_json failed (out of memory)")
        if size.value > capacity:
            raise LibraryError(f"tarnwick_helper_profile_load_json gave {size.value - 1} units of "
                               f"messages, more than the {capacity - 1} it can give; the document "
                               f"was {'not ' if status == _LOAD_ERRORS else ''}applied")
        # Each message ends in "\n"; a message may quote other line breaks.
        messages = _utf16.from_units(buffer, max(size.value - 1, 0)).split("\n")[:-1]
        if status == _LOAD_ERRORS:
            raise ProfileError(messages, source)
        if status not in (_LOAD_OK, _LOAD_WARNINGS):
            raise LibraryError(f"tarnwick_helper_profile_load_json returned {status}")
        return messages

    def _checked_message_size(self, data: bytes, strict_flag: int) -> int:
        """The size (length + 1) of the check's messages for the document."""
        size = ctypes.c_int()
        check_json = self._library.function("tarnwick_helper_profile_check_json")
        if check_json(data, strict_flag, None, 0, ctypes.byref(size)) < 0:
            raise LibraryError("tarnwick_helper_profile_check_json failed (out of memory)")
        return size.value

    def load_default(self) -> None:
        """Applies the default profile compiled into the library."""
        load_default = self._library.function("tarnwick_helper_profile_load_default")
        with self._calls.call(), self._changing:
            if load_default(self._live()) != 0:
                raise LibraryError("tarnwick_helper_profile_load_default failed (out of memory)")

    # ---- preparation -----------------------------------------------------

    def prepare(self, text: str, single_character: bool = False) -> str:
        """The text as the stress lexicon should receive it."""
        units = _utf16.to_units(text)
        with self._calls.call():
            return self._library.text_result(
                "tarnwick_helper_prepare", self._live(), units, 1 if single_character else 0,
                expected_units=len(units))

    def explain(self, text: str, single_character: bool = False) -> Explanation:
        """The changes preparing `text` makes, each with the profile entry or
        built-in rule behind it, its spans as Python indices, and where each
        prepared character came from (see Explanation)."""
        units = _utf16.to_units(text)
        with self._calls.call():
            document = self._library.text_result(
                "tarnwick_helper_prepare_explained", self._live(), units,
                1 if single_character else 0, expected_units=8 * len(units))
        return Explanation(text, document)
