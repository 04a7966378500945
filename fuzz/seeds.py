#!/usr/bin/env python3
"""Writes the committed inputs of the fuzz harnesses: the seed corpus,
fuzz/corpus/<harness>/, and the long linearity probes, fuzz/probes/<harness>/
(the seeds named long_*).

Each input is named after what it exercises; the input formats are described
at the top of each harness. Run it again after changing a table here.
"""
import os
import sys

REPEAT = b"\x1c\x1c"  # the repeat form: 0x1C 0x1C, a size byte, the pattern
RS, FS, GS = b"\x1e", b"\x1f", b"\x1d"


def enc(text):
    """UTF-8, lone surrogates included (the harnesses decode them back)."""
    return text.encode("utf-8", "surrogatepass")


def repeat(pattern, size_byte=8):
    """The pattern repeated to 2^(10 + size_byte % 9) units (8: 256 Ki)."""
    return REPEAT + bytes([size_byte]) + enc(pattern)


NUMERIC = {
    "colon_spaced": "10 : 30",
    "double_colon": "10::30",
    "en_dash_spaced": "1 \u2013 2",
    "em_dash": "1\u20142",
    "minus_sign": "5 \u22123",
    "slash": "1/2 и 1 / 2",
    "plus": "2+2 и 1 + 2",
    "decimal_marks": "3.14 и 3,14",
    "chain": "1 - 2 - 3 и 1 - - 2",
    "core_colon": "12:30 и 12 : 30",
    "url_scheme": "см. http://example.com/a-b?c=1&d=2#x_y~z.",
    "url_www": "(WWW.example.ru/путь/к-файлу)",
    "email": "user.name@example.com",
    "versions": "1.2.3, 192.168.0.1 и 01.02.2024",
    "edges": "-5 и 7- и \u2013",
    "markup": "<b>10</b>-<i>20</i> a<b x > y",
    "invisible": "1\u200b-\u00ad2\ufeff и \u2801 \u00a0 \u202f",
    "controls": "1\t-\n2\r\x07\x1b\x7f",
    "other_digits": "\u0661-\u0662 и \uff11-\uff12",
    "ellipsis_ratio": "1\u20262 3\u22364 5\u20446 7\u22158 9#0 1\\2 3_4 5~6",
    "scheme_chars": "svn+ssh.v2://host:22/repo-1 ф://x",
    "quoted_tokens": "\u00abhttp://a.b/c\u00bb \u201cwww.x.y\u201d [ftp://z/q]",
    "long_dash_run": repeat("-"),
    "long_digit_dash": repeat("1-"),
    "long_spaced_run": repeat("1 - "),
    "long_url_token": repeat("http://a/"),
    "long_dotted_token": repeat("1."),
    "long_open_tags": repeat("<"),
    "long_tags": repeat("<a>"),
    "long_www_points": repeat("www.a"),
}

FINISH = {
    "kept_mark": "мол+око",
    "marks_at_ends": "дом+ +дом",
    "accents": "сло\u0301во до\u0301м",
    "digits_latin": "2+2 a+b e\u0301",
    "capitals": "М+АМА",
    "quotes_dashes": "\u00abПривет\u00bb \u201cмир\u201d \u2018x\u2019 \u2014\u2013\u2212\u2010\u201a",
    "diacritics": "café naïve",
    "join_mark": "в\ue000доме и\ue000 \ue000",
    "koi8_extras": "\u2500\u00b0\u2116\u00a9\u2248\u25a0 \u2553",
    "old_letters": "\u0406\u0456\u0462\u0463 \u0404\u0450",
    "marks_before_vowel": "+++а б+в+г",
    "markup": "<p>При+вет</p> a<b",
    "surrogates": "\U0001F600 \ud800 \udfff",
    "long_plus_run": repeat("+"),
    "long_consonant_marks": repeat("б+"),
    "long_accent_word": repeat("\u0301б"),
    "long_open_tags": repeat("<"),
}


def split_seed(flags, primary_pause, secondary_pause, primary, secondary, text):
    head = bytes([flags, primary_pause, secondary_pause])
    if isinstance(text, str):
        text = enc(text)
    return head + enc(primary) + RS + enc(secondary) + RS + text


SPLIT = {
    "sentences": split_seed(0, 40, 0, ".?!", "", "Привет. Как дела?"),
    "pause_off": split_seed(0, 0, 0, ".?!", "", "Привет. Как дела?"),
    "ellipsis": split_seed(0, 40, 0, ".", "", "Готово..."),
    "time": split_seed(0, 0, 0, "", "", "10:30"),
    "decimal_off": split_seed(0, 0, 0, "", "", "3.14"),
    "decimal_on": split_seed(1, 0, 0, "", "", "3.14 и 3,14"),
    "both_sets": split_seed(0, 30, 20, ".", ".,;", "а. б, в; г"),
    "null_sets": split_seed(6, 30, 20, ".", ",", "а. б, в: 1:2"),
    "url": split_seed(0, 0, 0, "", "", "see http://a.b/c?d=1 now"),
    "extreme_pauses": split_seed(1, 0x7F, 0x80, "!", "?", "Да! Нет? 1,5"),
    "negative_pause": split_seed(0, 0xFF, 5, ".", ".", "а.б.в"),
    "nul_in_text": split_seed(0, 10, 0, ".", "", "а.б\x00в.г"),
    "long_points": split_seed(0, 10, 0, ".", "", repeat(".")),
    "long_url": split_seed(0, 0, 0, "", "", repeat("http://a/")),
    "long_dotted": split_seed(1, 0, 0, "", "", repeat("1.")),
    "long_word": split_seed(0, 10, 10, ".", ",", repeat("а")),
    "keep_words": split_seed(9, 40, 20, ".?!", ",;:",
                             "www.example.org, т.е. file.txt 3.14 10:30. Да? http://a.b/c"),
    "keep_words_plain_cuts": split_seed(8, 40, 20, ".", ",", "а. б, в.. г,,д"),
    "long_keep_words_points": split_seed(8, 10, 0, ".", "", repeat("а.")),
    "long_keep_words_url": split_seed(8, 10, 10, ".", ":", repeat("http://a.b/")),
}


def record(tag, *fields):
    return enc(tag) + FS.join(enc(f) for f in fields)


def generated(count, stem, digits):
    """A K record: `count` (1..4096) dictionary entries made from a stem."""
    n = count - 1
    return b"K" + bytes([n // 16 % 256, n % 16]) + enc(stem) + FS + enc(digits)


def prepare_seed(mode, records, text):
    if isinstance(text, str):
        text = enc(text)
    if records is None:
        return bytes([mode]) + text
    return bytes([mode]) + RS.join(records) + GS + text


# A profile close to what a client sets.
FULL_PROFILE = [
    record("o", "101111"),
    record("d", ","),
    record("p", "в"), record("p", " К "), record("p", "с"), record("p", "о"),
    record("q", "же"), record("q", "ли"),
    record("k", "т.е.", "то есть"), record("k", "ПК", "пэ ка"), record("k", " ", "_"),
    record("u", "%", "процентов", "процент"), record("u", "@", "", "собака"),
    record("u", "\u2116", "номер", ""),
    record("l", "sh", "ш"), record("l", "a", "а"), record("l", "b", "б"), record("l", "c", "к"),
    record("s", "w", "дабл ю"), record("s", "В", "ве"),
    record("t", "#", "решётка"), record("t", "&", "амперсанд"),
]

PREPARE = {
    "default_both_modes": prepare_seed(2, None, "Привет, мир!"),
    "full_profile": prepare_seed(0, FULL_PROFILE,
                                 "В 10:30 к дому с ПК, т.е. 3,14 % и http://www.x.ru/a#b & c"),
    "full_profile_single": prepare_seed(1, FULL_PROFILE, "%"),
    "single_word": prepare_seed(1, FULL_PROFILE, "ab В 1,5"),
    "accents": prepare_seed(2, None, "сло\u0301во и ещё одно\u0301 сло\u0301во\u0301"),
    "latin": prepare_seed(0, FULL_PROFILE, "Hello world SHA w b c"),
    "consonants": prepare_seed(0, [record("o", "100000")], "мкс в с к бвгд МКАД"),
    "markup": prepare_seed(2, FULL_PROFILE, "<b>тег</b> a<b x > y \u00ad\u200b"),
    "dictionary_first": prepare_seed(0, [record("o", "110000"), record("k", "в", "во"),
                                         record("p", "во")], "в доме в 5"),
    "join_numbers": prepare_seed(0, [record("o", "100011"), record("p", "в"),
                                     record("q", "г")], "в 2024 г и в доме"),
    "text_symbols": prepare_seed(0, [record("o", "101100"), record("t", "+", "плюс"),
                                     record("t", "-", "минус")], "а+б и 1-2 и при+вет и a-b"),
    "null_and_refused": prepare_seed(2, [record("!d"), record("!p"), record("!k", "x"),
                                         record("k", ""), record("u", "0", "x"),
                                         record("u", "-3", "x"), record("u", "70000", "x"),
                                         record("t", "##", "x"), record("t", "#"),
                                         record("!s", "y"), record("s", " в ", "вэвэ")],
                                     "в # x"),
    "clear": prepare_seed(0, [record("o", "711111"), record("p", "в"), record("c"),
                              record("d", ".")], "в 1.5"),
    "nul_in_text": prepare_seed(2, FULL_PROFILE, "а %\x00б"),
    "long_prepositions": prepare_seed(0, [record("p", "в")], repeat("в ")),
    "long_consonant_word": prepare_seed(0, None, repeat("бвгд")),
    "long_isolated_letters": prepare_seed(0, None, repeat("a б ")),
    "long_readings": prepare_seed(0, FULL_PROFILE, repeat("%@")),
    "long_dictionary_overlap": prepare_seed(0, [record("k", "аа", "б"), record("k", "а", "аа")],
                                            repeat("а")),
    "long_latin": prepare_seed(0, FULL_PROFILE, repeat("shab")),
    "long_decimal": prepare_seed(0, [record("d", ",")], repeat("1,5 ")),
    "long_symbols": prepare_seed(0, [record("o", "101100"), record("t", "#", "решётка")],
                                 repeat("#")),
    "long_single": prepare_seed(1, FULL_PROFILE, repeat("аb%")),
    "long_accents": prepare_seed(0, None, repeat("о\u0301")),
    "long_open_tags": prepare_seed(2, None, repeat("<")),
    "generated_dictionary": prepare_seed(2, [generated(4096, "x", "ab")],
                                         "xbab xabba Xaab xb xbbbbbbbbbbba x"),
    "generated_words": prepare_seed(0, [generated(1500, "сл", "оав "), record("l", "sh", "ш"),
                                        record("l", "s", "с")],
                                    "слово слава сло ва Слово вас"),
    "long_generated_dictionary": prepare_seed(0, [generated(4096, "x", "ab")],
                                              repeat("xab xbab ")),
    "words_and_acronyms": prepare_seed(0, FULL_PROFILE + [
        record("A", "1"), record("w", "Chrome", "хром"), record("w", "www", "вэ вэ вэ"),
        record("w", "e-mail", "имейл"), record("!w", "x"), record("w", "", "x"),
        record("a", "НАТО", "0"), record("a", "ООН"), record("a", "Usb", "1"), record("!a")],
        "Chrome www.x.ru, ООН и НАТО, USB PDF NASA ФСБ ОН, e-mail в США"),
    "extensions_currencies_years": prepare_seed(0, FULL_PROFILE + [
        record("E", "1"), record("N", "1"), record("V", "1"), record("x", "py", "пай"),
        record("x", "PDF"), record("x", ".doc", "x"), record("!x", "x"), record("y", "в", "году"),
        record("y", "в 2", "x"), record("$", "$", "доллар", "доллара", "долларов"),
        record("$", "€", "евро", "", "евро"), record("$", "р", "a", "b", "c"),
        record("$", "\u00a0", "a", "b", "c"), record("$", "£", "фунт"), record("!$", "a", "b", "c")],
        "script.py report.PDF 4.2.1 и 172.16.254.3, $30 и 1,5€, в 2019 г., getUserName hello"),
    "own_options_off": prepare_seed(2, [record("E", "1"), record("N", "7"), record("V", "1"),
                                        record("E", "0"), record("A"), record("c")],
                                    "getUserName 4.2.1"),
    "acronyms_single": prepare_seed(1, [record("A", "1"), record("w", "ab", "эй би")], "AB"),
    "long_words": prepare_seed(0, [record("w", "ab", "эй би"), record("w", "abc", "")],
                               repeat("ab abc abd ")),
    "long_acronyms": prepare_seed(0, [record("A", "1"), record("s", "w", "дабл ю"),
                                      record("a", "ООН", "1")], repeat("WWW ООН USB ")),
    "long_capitals": prepare_seed(0, [record("A", "1"), record("a", "ООН", "1")], repeat("U")),
}


def profile_seed(document, default_base=False, strict=False, layer=0, single=False):
    """A flags byte (the base, strictness, the layer's name, the probe's mode),
    then the document's bytes."""
    flags = (1 if default_base else 0) | (2 if strict else 0) | (layer << 2) | (16 if single else 0)
    if isinstance(document, str):
        document = enc(document)
    return bytes([flags]) + document


def repeated_document(head, unit, tail, size_byte=8, **flags):
    """The repeat form of a document: the head, the unit repeated (each 0x1F in
    it the number of the repeat) to 2^(10 + size_byte % 9) times or 256 KiB,
    and the tail."""
    return profile_seed(REPEAT + bytes([size_byte]) + enc(head) + GS + enc(unit) + GS + enc(tail),
                        **flags)


PROFILE = {
    "empty_object": profile_seed("{}"),
    "options": profile_seed('{"options":{"spell_consonant_words":7,"dictionary_first":true,'
                            '"use_dictionary":0,"read_text_symbols":1,'
                            '"join_prepositions_to_numbers":true,'
                            '"join_postpositions_to_numbers":false,"spell_acronyms":true,'
                            '"read_english":true,"split_code_names":1,'
                            '"read_dotted_numbers":false}}'),
    "options_wrong": profile_seed('{"options":{"spell_consonant_words":-1,"dictionary_first":"x",'
                                  '"use_dictionary":1.5,"bogus":1},"options2":[]}'),
    "words_lists": profile_seed('{"decimal_point":",","prepositions":["в","  ",""],'
                                '"postpositions":["же","ли"]}', default_base=True),
    "dictionary": profile_seed('{"dictionary":[["т.е.","то есть"],["ПК","пэ ка"],'
                               '["в","во","first"],["т.е.",null],["x","y","last"]]}'),
    "dictionary_over_default": profile_seed('{"dictionary":[["т.е.","то бишь"],'
                                            '["т.е.",null],["ул.","улица","first"]]}',
                                            default_base=True, layer=1),
    "latin_single_symbols": profile_seed('{"latin":[["sh","ш"],["a","а"],["",""]],'
                                         '"single_latin":[["w","дабл ю"],[" ",""],["ab","x"]],'
                                         '"text_symbols":[["#","решётка"],["%%","x"],["#",null]]}',
                                         single=True),
    "words_acronyms": profile_seed('{"options":{"spell_acronyms":true},'
                                   '"words":[["Chrome","хром"],["e-mail","x"],["www",null]],'
                                   '"acronyms":[["НАТО","read"],["ООН","spell"],["Usb","spell"],'
                                   '["США",null],["AB","loud"]]}'),
    "extensions_currencies_years": profile_seed(
        '{"file_extensions":[["py","пай"],["PDF","пэ дэ эф"],[".doc","x"],["пдф","x"],'
        '["pdf",null],["", "x"]],'
        '"currencies":[["$","доллар","доллара","долларов"],["€","евро","","евро"],["US$","a","b","c"],'
        '["р","a","b","c"],["\u00a0",null],["$","бакс","бакса","баксов"],["£",null],["¥",1,"b","c"],'
        '["$","a"]],'
        '"year_prepositions":[["в","году"],["О","годе"],["в 2019","x"],["о",null],["к",null]]}'),
    "extensions_currencies_years_over_default": profile_seed(
        '{"file_extensions":[["txt","тэ икс тэ"],["TXT",null],["zip","зип"]],'
        '"currencies":[["₽","рубль","рубля","рублей"],["₽",null],["$","a","b","c"]],'
        '"year_prepositions":[["на","году"],["с","года"]]}', default_base=True, layer=1),
    "extensions_currencies_years_strict": profile_seed(
        '{"file_extensions":[["py","пай","first"]],"currencies":[["$",null]],'
        '"year_prepositions":[["в",null]]}', strict=True),
    "extensions_currencies_years_wrong_types": profile_seed(
        '{"file_extensions":{},"currencies":"$","year_prepositions":[["в"]],'
        '"options":{"read_english":"on","split_code_names":[],"read_dotted_numbers":1.5}}'),
    "unicode": profile_seed('{"unicode":[{"code":37,"in_word":"процентов","alone":"процент"},'
                            '{"code":"@","alone":"собака"},{"code":"%","remove":true},'
                            '{"code":0},{"code":70000},{"code":"ab"},{"code":1.5},'
                            '{"in_word":"x"},{"code":64,"remove":true,"alone":"y"},'
                            '{"code":65,"remove":"yes","extra":1}]}'),
    "unicode_over_default": profile_seed('{"unicode":[{"code":"%","remove":true},'
                                         '{"code":8470,"alone":"номер"}]}', default_base=True),
    "removals_strict": profile_seed('{"dictionary":[["нет",null]],"words":[["нет",null]],'
                                    '"unicode":[{"code":1,"remove":true}],"acronyms":[["НЕТ",null]]}',
                                    strict=True),
    "layer_names": profile_seed('{"latin":[["sh","щ"]],"acronyms":[["ФСБ","read"]]}',
                                default_base=True, layer=2),
    "layer_line_break": profile_seed('{"words":[["chrome","хром"]],"latin":[["a","а"]]}',
                                     default_base=True, layer=3),
    "wrong_types": profile_seed('{"dictionary":{},"latin":"x","unicode":[1,[]],"words":[["a"],1],'
                                '"acronyms":[["AB"]],"prepositions":[1,null],"decimal_point":5}'),
    "not_an_object": profile_seed('[1,2,3]'),
    "bad_json": profile_seed('{"dictionary":[["a","b"],]}'),
    "bad_utf8": profile_seed(b'{"dictionary":[["\xff\xfe","\xc0\xaf"]]}'),
    "utf8_edges": profile_seed('{"dictionary":[["\U0001F600","\u0301"],["\\ud800","x"],'
                               '["a\\u0000b","c"]],"text_symbols":[["\U0001F600","x"]]}'),
    "nul_in_document": profile_seed(b'{"dictionary":[["a","b"]]}\x00garbage'),
    # The probe reads the overlong C0 80 as U+0000, where a C text ends.
    "overlong_nul_probe": profile_seed(b'\x80\x80\xc0\x80:49-4994'),
    "deep_nesting": profile_seed('{"dictionary":' + '[' * 3000 + ']' * 3000 + '}'),
    "huge_numbers": profile_seed('{"options":{"spell_consonant_words":1e999,'
                                 '"use_dictionary":18446744073709551616},'
                                 '"unicode":[{"code":18446744073709551615},{"code":-1}]}'),
    "duplicate_members": profile_seed('{"options":{"use_dictionary":1,"use_dictionary":0},'
                                      '"dictionary":[["a","b"]],"dictionary":[["a","c"],["A","d"]],'
                                      '"unicode":[{"code":37,"code":38}]}'),
    "duplicate_members_strict": profile_seed('{"latin":[],"latin":[]}', strict=True),
    # Members given again and again in an object nested deep in arrays.
    "long_deep_repeats": profile_seed('{"x":' + "[" * 2000 + "{" + ",".join(['"k":1'] * 2000)
                                      + "}" + "]" * 2000 + "}"),
    # Objects of many members, unknown ones where the loader reads (each an
    # error) and elsewhere, and lists of many distinct keys: parsing and
    # layering them must stay linear.
    "long_many_members": repeated_document('{', '"m\x1f":1,', '"x":1}'),
    "long_many_options": repeated_document('{"options":{', '"o\x1f":1,', '"x":1}}'),
    "long_many_unicode_members": repeated_document('{"unicode":[{', '"u\x1f":1,', '"code":1}]}'),
    "long_many_other_members": repeated_document('{"dictionary":[[{', '"d\x1f":1,', '"x":1},"x"]]}'),
    "long_many_dictionary_keys": repeated_document('{"dictionary":[', '["k\x1f","v"],',
                                                   '["k0",null]]}', default_base=True, layer=1),
    "long_many_words": repeated_document('{"words":[', '["w\x1f","v"],', '["w0",null]]}',
                                         default_base=True),
    "long_many_extensions": repeated_document('{"file_extensions":[', '["e\x1f","v"],',
                                              '["e0",null]]}', default_base=True, layer=2),
    "long_many_currencies": repeated_document('{"currencies":[', '["\x1f","a","b","c"],',
                                              '["$",null]]}'),
    "long_many_year_prepositions": repeated_document('{"year_prepositions":[', '["в\x1f","x"],',
                                                     '["в",null]]}'),
    "long_many_unicode": repeated_document('{"unicode":[', '{"code":\x1f,"alone":"x"},',
                                           '{"code":1,"remove":true}]}', size_byte=6),
    "first_everywhere": profile_seed('{"dictionary":[["a",null,"first"],["b","c","first"],'
                                     '["b","d","first"],["e","f",1]],'
                                     '"latin":[["a","b","first"]]}', layer=1),
}


def session(*messages):
    """Pipe messages, one after another (the host harness splits at NUL; the
    pair 0x1B 0x00 is a NUL inside a message)."""
    return b"\x00".join(m.encode("utf-8") if isinstance(m, str) else m for m in messages)


HOST = {
    "speak": session('{"proc":"speakText","text":"0J/RgNC40LLQtdGC","index":7}'),
    "speak_line_breaks": session('{"proc":"speakText","text":"QU\\r\\nJD\\nRA==","index":-3}'),
    "speak_empty": session('{"proc":"speakText","text":"","index":0}'),
    "speak_bad_base64": session('{"proc":"speakText","text":"QUJ","index":1}',
                                '{"proc":"speakText","text":"QU=D","index":1}',
                                '{"proc":"speakText","text":"QU JD","index":1}',
                                '{"proc":"speakText","text":"-_8=","index":1}'),
    "speak_noncanonical": session('{"proc":"speakText","text":"QR==","index":1}'),
    "speak_wrong_types": session('{"proc":"speakText","text":5,"index":1}',
                                 '{"proc":"speakText","text":"QQ==","index":"1"}',
                                 '{"proc":"speakText","text":"QQ=="}'),
    "index_conversions": session('{"proc":"speakText","text":"QQ==","index":2.9}',
                                 '{"proc":"speakText","text":"QQ==","index":-0.5}',
                                 '{"proc":"speakText","text":"QQ==","index":1e12}',
                                 '{"proc":"speakText","text":"QQ==","index":2147483647.9}',
                                 '{"proc":"speakText","text":"QQ==","index":-2147483648.5}',
                                 '{"proc":"speakText","text":"QQ==","index":1e999}'),
    "settings": session('{"proc":"set_voice","voice":2}', '{"proc":"set_rate","rate":-50.5}',
                        '{"proc":"set_accel","accel":3}', '{"proc":"set_pitch_min","pitch":10}',
                        '{"proc":"set_pitch_max","pitch":90}', '{"proc":"set_volume","volume":100}',
                        '{"proc":"set_pause","pause":1e10}',
                        '{"proc":"set_interpolation","interpolation":18446744073709551615}'),
    "switches": session('{"proc":"set_dictionary","dictionary":true}',
                        '{"proc":"enable_decimal_fractions","decimal_fractions":false}',
                        '{"proc":"set_dictionary","dictionary":1}'),
    "cancel": session('{"proc":"cancel"}'),
    "cancel_between_speech": session('{"proc":"speakText","text":"QQ==","index":1}',
                                     '{"proc":"cancel"}',
                                     '{"proc":"speakText","text":"Qg==","index":2}',
                                     '{"proc":"cancel","extra":[1,{"a":null}]}',
                                     '{"proc":"speakText","text":"Qw==","index":3}'),
    "not_cancel": session('{"proc":"Cancel"}', '{"proc":["cancel"]}', '{"Proc":"cancel"}'),
    "repeated_keys": session('{"proc":"cancel","proc":"set_voice","voice":1,"voice":true}'),
    "null_and_others": session("null", " \t\r\n{}\n", "[]", '"cancel"', "5", "true", "",
                               '{"proc":"cancel"} {"proc":"cancel"}', '{"proc":"cancel"'),
    "unicode": session('{"proc":"speak\\u0054ext","text":"\\u0051Q==","index":1}',
                       '{"proc":"set_voice","voice":1,"\\ud800":"x"}'),
    "nul_inside": session(b'{"proc":"cancel"}\x1b\x00junk', b'{"proc":"cancel"}\x1b\x00',
                          b'{"proc":"set_voice",\x1b\x00"voice":1}'),
    "deep": session("[" * 2000 + "]" * 2000, '{"a":' * 500 + "null" + "}" * 500),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    tables = {"numeric": NUMERIC, "finish": FINISH, "split": SPLIT, "prepare": PREPARE,
              "host": HOST, "profile": PROFILE}
    for harness, seeds in tables.items():
        for name, seed in seeds.items():
            data = seed if isinstance(seed, bytes) else enc(seed)
            # Long repeated texts are probes of linearity: run once each, not
            # fuzzed from, since every mutation of them is as slow as they are.
            kind = "probes" if name.startswith("long_") else "corpus"
            folder = os.path.join(here, kind, harness)
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
