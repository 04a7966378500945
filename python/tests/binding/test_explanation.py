"""Profile.explain against the native library: the entry or rule behind each
change, spans as Python indices of the texts they name, the replay of the
changes, and where each prepared character came from."""

import random

import pytest

import tarnwick


@pytest.fixture
def profile(library):
    with tarnwick.Profile(library) as fresh:
        fresh.add_dictionary("x", "y")
        fresh.add_dictionary("ооо", "о о о")
        fresh.add_latin("sh", "ш")
        fresh.add_preposition("на")
        yield fresh


def replay(text, explanation):
    """The text the changes give, pass after pass, in Python indices."""
    passes = {}
    for change in explanation:
        passes.setdefault(change.pass_number, []).append(change)
    for number in sorted(passes):
        pieces, copied = [], 0
        for change in passes[number]:
            begin, end = change.replaced
            assert text[begin:end] == change.was
            pieces += [text[copied:begin], change.now]
            copied = end
        pieces.append(text[copied:])
        following = "".join(pieces)
        for change in passes[number]:
            assert following[change.replacement[0]:change.replacement[1]] == change.now
        text = following
    return text


@pytest.mark.parametrize("text, cause, source", [
    ("😀 фирма ооо", 'dictionary[1] "ооо" → "о о о"', (8, 11)),
    ("😀 shum", 'latin[0] "sh" → "ш"', (2, 4)),
    ("😀 на столе", 'prepositions[0] "на"', (4, 5)),
    ("😀 мгц", "consonant-only word", (2, 5)),
    ("😀 <b>дом</b>", "markup", (2, 5)),
])
def test_each_change_names_its_cause_and_its_span_of_the_input(profile, text, cause, source):
    explanation = profile.explain(text)
    assert explanation.prepared == profile.prepare(text)
    found = [change for change in explanation
             if any(str(c) == cause for c in change.causes)]
    assert found, [str(change) for change in explanation]
    assert found[0].source == source
    assert replay(text, explanation) == explanation.prepared


def test_a_change_prints_as_the_tool_shows_it(profile):
    (change,) = profile.explain("фирма ооо")
    assert str(change) == 'ApplyDictionary: dictionary[1] "ооо" → "о о о" at 6–9'
    assert change.causes == (tarnwick.Cause(list="dictionary", index=1, key="ооо",
                                            value="о о о"),)


def test_every_prepared_character_maps_back_to_the_input(profile):
    text = "<i>😀</i> ооо"
    explanation = profile.explain(text)
    assert explanation.prepared == "😀 о о о"
    assert len(explanation.origins) == len(explanation.prepared)
    assert text[slice(*explanation.origins[0])] == "😀"
    assert {text[slice(*origin)] for origin in explanation.origins[2:]} == {"ооо"}


def test_replays_in_both_modes_on_random_texts(profile):
    chooser = random.Random(22)
    alphabet = "ксвбмгxsh ооо<>😀\u0301.,5%-"
    for _ in range(200):
        text = "".join(chooser.choice(alphabet) for _ in range(chooser.randrange(30)))
        for single in (False, True):
            explanation = profile.explain(text, single)
            assert explanation.prepared == profile.prepare(text, single)
            assert replay(text, explanation) == explanation.prepared
