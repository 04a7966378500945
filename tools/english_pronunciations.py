"""Writes the C++ tables of English pronunciations that the library carries:
the CMU pronouncing dictionary aligned letter by letter, and its letter-to-
sound rules compiled to a node table. The inputs are the files of Debian's
package festlex-cmu; the output is one C++ source.

How it works.
- The rules file holds one CART tree per letter. A question asks whether the
  letter at an offset of -3..3 is a given one, or "#" (the word's edge) or
  "0" (beyond the edge). A leaf lists the phone strings the training saw for
  its letter, with their probabilities, and names the one predicted: a phone
  with a stress digit on vowels (aa1), "_epsilon_" for none, or two joined by
  "-" (k-s). Each tree is written in preorder: a question's "yes" subtree
  follows it, its node keeps the index of the "no" subtree; a leaf keeps the
  index of its sound in the sound table.
- The phone strings a tree ever gives its letter are the letter's
  allowables; their probability is the leaves' mean, each leaf weighted by the
  number of training letters it saw (1 / its least probability, taken for a
  count of one), and their cost the probability's negative log, in integers.
- The dictionary ("word" pos (((phones) stress) ...)): words of a-z only,
  capitalised ones lower-cased; one pronunciation per word: the entry whose
  pos is nil, else the first in file order. It writes contractions without
  their apostrophe (dont), so the lexicon file's additions give those with it
  (don't, we'll). Each pronunciation, vowels marked with their syllable's
  stress as the training did, is aligned to the word's letters by dynamic
  programming over letters x phones: each letter spells one of its allowables
  (an apostrophe spells nothing), and the alignment of least total cost wins.
  An entry that admits none (0.3%: acronyms, abbreviations, "of" as ah v) is
  aligned again with the stress digits ignored and any other spelling of 0
  to 2 phones allowed at a cost above any word's allowables, per phone, so
  that the fewest phones go astray; the dictionary's stress marks the vowels
  again. What admits no alignment even so (one letter, three phones: "x") is
  left out, and the rules predict it at run time.
- The aligned words, in byte order, are front-coded in blocks of
  kEnglishWordsPerBlock: each entry holds the length it shares with the entry
  before it in its block (0 for a block's first), the length of the rest, the
  rest's letters, then one sound code per letter of the whole word. A table
  of the blocks' offsets serves a binary search over their first words.

The output depends only on the inputs: no times, no paths beyond file names,
no iteration over unordered sets, integer costs. It takes about five seconds.

usage: english_pronunciations.py DICTIONARY RULES LEXICON OUTPUT [--report]
(cmudict-0.4.out, cmu_lts_rules.scm, cmulex.scm; --report prints the counts
of the alignment and the tables' sizes.)
"""

import math
import os
import re
import sys

VOWELS = ("aa", "ae", "ah", "ao", "aw", "ax", "ay", "eh", "er", "ey", "ih", "iy", "ow", "oy",
          "uh", "uw")
CONSONANTS = ("b", "ch", "d", "dh", "f", "g", "hh", "jh", "k", "l", "m", "n", "ng", "p", "r",
              "s", "sh", "t", "th", "v", "w", "y", "z", "zh")
# The order of the library's EnglishPhone.
PHONES = tuple(sorted(VOWELS + CONSONANTS))
LETTERS = "abcdefghijklmnopqrstuvwxyz"
WORDS_PER_BLOCK = 16
_EPSILON = "_epsilon_"
_WORD = re.compile(r"[a-z]+(?:'[a-z]+)*")
_ENTRY = re.compile(r'^\("([^"\\]*)" (\S+) \((.*)\)\)$')
_SYLLABLE = re.compile(r"\(\(([a-z ]*)\) ([01])\)")
_TOKEN = re.compile(r'\s+|;[^\n]*|"(?:[^"\\]|\\.)*"|[()\']|[^\s()\'";]+')


class InputError(Exception):
    """A file that is not what the generator expects."""


# ---------------------------------------------------------------- reading ---

def read_scheme(text):
    """The forms of a Scheme text as nested lists of strings; a string
    literal keeps its quotes, so that it differs from a symbol."""
    stack = [[]]
    for match in _TOKEN.finditer(text):
        token = match.group()
        if token[0].isspace() or token[0] in ";'":
            continue
        if token == "(":
            stack.append([])
        elif token == ")":
            if len(stack) == 1:
                raise InputError("unbalanced )")
            done = stack.pop()
            stack[-1].append(done)
        else:
            stack[-1].append(token)
    if len(stack) != 1:
        raise InputError("unbalanced (")
    return stack[0]


def read_file(path):
    try:
        with open(path, encoding="latin-1") as file:
            return file.read()
    except OSError as error:
        raise InputError(f"{path}: {error.strerror}") from None


def stressed_phones(syllables):
    """[(phones, stress)] -> the phones with the syllable's stress digit on
    each vowel, as the rules' training wrote them."""
    marked = []
    for phones, stress in syllables:
        for phone in phones:
            if phone not in PHONES:
                raise InputError(f"unknown phone {phone}")
            marked.append(phone + str(stress) if phone in VOWELS else phone)
    return tuple(marked)


def read_dictionary(path):
    """{word: phones}: one entry per lower-case word, the one whose pos is
    nil, else the first in file order."""
    chosen = {}
    for number, line in enumerate(read_file(path).splitlines(), 1):
        if number == 1 and line == "MNCL" or not line:
            continue
        entry = _ENTRY.match(line)
        if not entry:
            raise InputError(f"{path}:{number}: not an entry")
        word, pos, syllables = entry.group(1).lower(), entry.group(2), entry.group(3)
        if not _WORD.fullmatch(word) or (word in chosen and (chosen[word][0] or pos != "nil")):
            continue
        if _SYLLABLE.sub("", syllables).strip():
            raise InputError(f"{path}:{number}: not syllables of phones with stress 0 or 1")
        parsed = [(phones.split(), int(stress)) for phones, stress in
                  _SYLLABLE.findall(syllables)]
        chosen[word] = (pos == "nil", stressed_phones(parsed))
    return {word: phones for word, (_, phones) in chosen.items()}


def read_contractions(path):
    """{word: phones} of the lexicon's additions whose word has an
    apostrophe inside; the first of a word wins."""
    found = {}
    for form in read_scheme(read_file(path)):
        if not isinstance(form, list) or not form or form[0] != "define":
            continue
        for call in form[2:]:
            if isinstance(call, list) and len(call) == 2 and call[0] == "lex.add.entry":
                word = call[1][0].strip('"').lower()
                if "'" in word and _WORD.fullmatch(word) and word not in found:
                    found[word] = stressed_phones(
                        [(phones, int(stress)) for phones, stress in call[1][2]])
    return found


def read_rules(path):
    """{letter: tree} of the rules file's (set! name '((letter tree) ...))."""
    forms = [form for form in read_scheme(read_file(path))
             if isinstance(form, list) and form and form[0] == "set!"]
    if len(forms) != 1 or len(forms[0]) != 3:
        raise InputError(f"{path}: not one (set! rules '(...))")
    trees = {letter: tree for letter, tree in forms[0][2]}
    if sorted(trees) != list(LETTERS):
        raise InputError(f"{path}: trees for {''.join(sorted(trees))}, not a to z")
    return trees


# ------------------------------------------------------------ the rules ---

def is_leaf(tree):
    return len(tree) == 1


def leaves(tree):
    """The leaves of TREE in preorder: ([(class, probability)], prediction)."""
    pending = [tree]
    while pending:
        node = pending.pop()
        if is_leaf(node):
            *distribution, prediction = node[0]
            yield [(name, float(p)) for name, p in distribution], prediction
        else:
            pending += [node[2], node[1]]


def split_class(name):
    """'k-s' -> ('k', 's'); '_epsilon_' -> ()."""
    return () if name == _EPSILON else tuple(name.split("-"))


def allowable_costs(tree):
    """{phone tuple: cost}: what the tree gives its letter, each with the
    negative log, in thousandths, of its weighted probability."""
    weights = {}
    for distribution, _ in leaves(tree):
        count = round(1 / min(p for _, p in distribution))
        for name, p in distribution:
            phones = split_class(name)
            weights[phones] = weights.get(phones, 0.0) + p * count
    total = sum(weights.values())
    return {phones: round(-1000 * math.log(weight / total)) for phones, weight in
            sorted(weights.items())}


def without_stress(costs):
    """The allowables with the stress digits taken off, each at its cheapest."""
    plain = {}
    for phones, cost in costs.items():
        key = tuple(phone.rstrip("01") for phone in phones)
        plain[key] = min(cost, plain.get(key, cost))
    return plain


# ------------------------------------------------------------ alignment ---

# What a letter spelling phones its tree never gives it costs in the
# fallback alignment, per phone (or for none): more than the allowables of
# any word together (the dearest costs about 11,000, a word has at most 32
# letters), so the fewest phones go astray.
UNLISTED_COST = 1000000


def align(word, phones, costs, unlisted=None):
    """The cheapest [phone tuple per letter] that spells PHONES, each letter
    spelling 0, 1 or 2 of them at costs[letter][phone tuple], or if they are
    not there at UNLISTED per phone, and for none (not at all when UNLISTED
    is None); None when there is none."""
    n, m = len(word), len(phones)
    infinite = float("inf")
    best = [[infinite] * (m + 1) for _ in range(n + 1)]
    step = [[None] * (m + 1) for _ in range(n + 1)]
    best[0][0] = 0
    spans = [[(end, phones[j:end], unlisted and unlisted * max(1, end - j))
              for end in range(j, min(j + 2, m) + 1)] for j in range(m + 1)]
    for i, letter in enumerate(word):
        listed, here, there, steps = costs[letter], best[i], best[i + 1], step[i + 1]
        for j in range(max(0, m - 2 * (n - i)), min(2 * i, m) + 1):
            start = here[j]
            if start == infinite:
                continue
            for end, spelled, astray in spans[j]:
                cost = listed.get(spelled, astray)
                if cost is not None and start + cost < there[end]:
                    there[end] = start + cost
                    steps[end] = spelled
    if best[n][m] == infinite:
        return None
    alignment, j = [], m
    for i in range(n, 0, -1):
        alignment.append(step[i][j])
        j -= len(step[i][j])
    return alignment[::-1]


def align_entry(word, phones, strict, loose):
    """(alignment, "listed" | "fallback") or (None, "left out"): first with
    the allowables, stress digits and all; failing that, with them regardless
    of stress and any other spelling at UNLISTED_COST, the dictionary's stress
    digits put back on the vowels."""
    alignment = align(word, phones, strict)
    if alignment is not None:
        return alignment, "listed"
    alignment = align(word, tuple(phone.rstrip("01") for phone in phones), loose, UNLISTED_COST)
    if alignment is None:
        return None, "left out"
    marked, j = [], 0
    for spelled in alignment:
        marked.append(phones[j:j + len(spelled)])
        j += len(spelled)
    return marked, "fallback"


def aligned_dictionary(words, rules):
    """([(word, [phone tuple per letter])] in byte order, {kind: [word]})."""
    strict = {letter: allowable_costs(tree) for letter, tree in rules.items()}
    strict["'"] = {(): 0}
    loose = {letter: without_stress(costs) for letter, costs in strict.items()}
    aligned, kinds = [], {"listed": [], "fallback": [], "left out": []}
    for word in sorted(words):
        alignment, kind = align_entry(word, words[word], strict, loose)
        kinds[kind].append(word)
        if alignment is not None:
            aligned.append((word, alignment))
    return aligned, kinds


# ------------------------------------------------------------- encoding ---

def sound_of(spelled):
    """A phone tuple with stress digits -> (phones, stressed)."""
    phones = tuple(phone.rstrip("01") for phone in spelled)
    return phones, any(phone.endswith("1") for phone in spelled)


class SoundTable:
    """The distinct sounds of letters, numbered in the order of their phones."""

    def __init__(self, spellings):
        self.sounds = sorted({sound_of(spelled) for spelled in spellings},
                             key=lambda sound: (len(sound[0]), sound))
        self.code = {sound: index for index, sound in enumerate(self.sounds)}
        if len(self.sounds) > 255:
            raise InputError(f"{len(self.sounds)} sounds do not fit a byte")

    def __getitem__(self, spelled):
        return self.code[sound_of(spelled)]


def encode_words(aligned, sounds):
    """(bytes, [block offsets]) of the front-coded dictionary."""
    data, blocks, previous = bytearray(), [], ""
    for index, (word, alignment) in enumerate(aligned):
        if index % WORDS_PER_BLOCK == 0:
            blocks.append(len(data))
            shared = 0
        else:
            shared = len(os.path.commonprefix([previous, word]))
        data += bytes([shared, len(word) - shared]) + word[shared:].encode("ascii")
        data += bytes(sounds[spelled] for spelled in alignment)
        previous = word
    return bytes(data), blocks


# The node table's questions: (offset + LTS_OFFSET_BASE) * LTS_SYMBOLS + symbol.
LTS_OFFSET_BASE = 3
LTS_SYMBOLS = 32
LTS_EDGE = 26  # "#"
LTS_BEYOND = 27  # "0"
LTS_LEAF = 255
_OFFSET = {"p.p.p.name": -3, "p.p.name": -2, "p.name": -1, "n.name": 1, "n.n.name": 2,
           "n.n.n.name": 3}


def question_code(question):
    feature, operator, value = question
    if operator != "is" or feature not in _OFFSET:
        raise InputError(f"a question the node table cannot hold: {question}")
    symbol = {"#": LTS_EDGE, "0": LTS_BEYOND}.get(value)
    if symbol is None:
        if len(value) != 1 or value not in LETTERS:
            raise InputError(f"a question about {value}")
        symbol = LETTERS.index(value)
    return (_OFFSET[feature] + LTS_OFFSET_BASE) * LTS_SYMBOLS + symbol


def compile_tree(tree, sounds, questions, targets):
    """Appends TREE in preorder; a question's target is its "no" child."""
    if is_leaf(tree):
        questions.append(LTS_LEAF)
        targets.append(sounds[split_class(tree[0][-1])])
        return
    at = len(questions)
    questions.append(question_code(tree[0]))
    targets.append(None)
    compile_tree(tree[1], sounds, questions, targets)
    targets[at] = len(questions)
    compile_tree(tree[2], sounds, questions, targets)


def compile_rules(rules, sounds):
    """([root per letter], [question per node], [target per node])."""
    roots, questions, targets = [], [], []
    for letter in LETTERS:
        roots.append(len(questions))
        compile_tree(rules[letter], sounds, questions, targets)
    if len(questions) > 0xFFFF:
        raise InputError(f"{len(questions)} nodes do not fit 16 bits")
    return roots, questions, targets


def rule_spellings(rules):
    return [split_class(prediction) for tree in rules.values() for _, prediction in leaves(tree)]


# -------------------------------------------------------------- writing ---

def licence_comment(rules_text):
    """The rules file's opening copyright and licence, kept as its licence
    asks, as C++ comment lines."""
    lines = []
    for line in rules_text.splitlines():
        if not line.startswith(";;;"):
            break
        lines.append(("// " + line.strip(";").rstrip()).rstrip())
        if "THIS SOFTWARE." in line:
            break
    return lines


def bytes_literal(data):
    """DATA as lines of a string literal: letters and apostrophes as they
    are, every other byte as a three-digit octal escape."""
    lines, line = [], ""
    for byte in data:
        piece = chr(byte) if chr(byte) in LETTERS or byte == 0x27 else f"\\{byte:03o}"
        if len(line) + len(piece) > 96:
            lines.append(f'    "{line}"')
            line = ""
        line += piece
    lines.append(f'    "{line}"')
    return lines


def numbers(values):
    lines, line = [], ""
    for value in values:
        piece = f"{value},"
        if len(line) + len(piece) > 96:
            lines.append("    " + line.rstrip())
            line = ""
        line += piece + " "
    lines.append("    " + line.rstrip())
    return lines


def sound_initialiser(sound):
    phones, stressed = sound
    names = [f"EnglishPhone::k{phone.capitalize()}" for phone in phones]
    names += ["EnglishPhone::kAa"] * (2 - len(names))
    return f"    {{{{{names[0]}, {names[1]}}}, {len(phones)}, {str(stressed).lower()}}},"


def cpp_source(inputs, licence, sounds, words, blocks, rules, longest):
    roots, questions, targets = rules
    return "\n".join([
        "// Generated by tools/english_pronunciations.py from " + ", ".join(inputs) + ",",
        "// the files of the Debian package festlex-cmu; do not edit. The pronouncing",
        "// dictionary and the letter-to-sound rules are converted to the tables below;",
        "// the rules file opens with:",
        "//",
        *licence,
        "",
        '#include "english/english_pronunciation_tables.h"',
        "",
        "namespace tarnwick_helper {",
        "namespace {",
        "",
        f"static_assert(kEnglishWordsPerBlock == {WORDS_PER_BLOCK});",
        f"static_assert(kLtsOffsetBase == {LTS_OFFSET_BASE} && kLtsSymbols == {LTS_SYMBOLS});",
        f"static_assert(kLtsEdge == {LTS_EDGE} && kLtsBeyond == {LTS_BEYOND});",
        f"static_assert(kLtsLeaf == {LTS_LEAF});",
        f"static_assert(kLongestEnglishWord >= {longest});",
        "",
        "const LetterSound kSounds[] = {", *map(sound_initialiser, sounds), "};",
        "",
        "const unsigned char kWords[] =", *bytes_literal(words), ";",
        "",
        "const std::uint32_t kBlocks[] = {", *numbers(blocks), "};",
        "",
        "const std::uint16_t kRoots[] = {", *numbers(roots), "};",
        "",
        "const unsigned char kQuestions[] = {", *numbers(questions), "};",
        "",
        "const std::uint16_t kTargets[] = {", *numbers(targets), "};",
        "",
        "}  // namespace",
        "",
        "const EnglishPronunciationTables kEnglishPronunciationTables = {",
        "    kSounds, std::size(kSounds),",
        f"    kWords, {len(words)}, kBlocks, std::size(kBlocks),",
        "    kRoots, kQuestions, kTargets, std::size(kQuestions),",
        "};",
        "",
        "}  // namespace tarnwick_helper",
        ""])


def write_atomically(path, text):
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="ascii", newline="\n") as output:
        output.write(text)
    os.replace(temporary, path)


def report(kinds, words, blocks, sounds, nodes):
    print(f"words: {sum(map(len, kinds.values()))}; aligned with the allowables "
          f"{len(kinds['listed'])}")
    for kind in ("fallback", "left out"):
        print(f"{kind} {len(kinds[kind])}: {' '.join(kinds[kind])}")
    print(f"sounds: {len(sounds)}; dictionary: {len(words)} bytes in {len(blocks)} blocks "
          f"({4 * len(blocks)} bytes of offsets); rules: {nodes} nodes ({3 * nodes} bytes)")


def main(argv):
    arguments = [argument for argument in argv[1:] if argument != "--report"]
    if len(arguments) != 4:
        sys.exit("usage: english_pronunciations.py DICTIONARY RULES LEXICON OUTPUT [--report]")
    dictionary, rules_path, lexicon, output = arguments
    try:
        rules = read_rules(rules_path)
        words = read_dictionary(dictionary)
        words.update(read_contractions(lexicon))
        aligned, kinds = aligned_dictionary(words, rules)
        sounds = SoundTable(rule_spellings(rules) + [spelled for _, alignment in aligned
                                                     for spelled in alignment])
        data, blocks = encode_words(aligned, sounds)
        compiled = compile_rules(rules, sounds)
        longest = max(len(word) for word, _ in aligned)
        inputs = [os.path.basename(path) for path in (dictionary, rules_path, lexicon)]
        licence = licence_comment(read_file(rules_path))
        write_atomically(output, cpp_source(inputs, licence, sounds.sounds, data, blocks,
                                            compiled, longest))
    except InputError as error:
        sys.exit(f"english_pronunciations.py: {error}")
    if "--report" in argv:
        report(kinds, data, blocks, sounds.sounds, len(compiled[1]))


if __name__ == "__main__":
    main(sys.argv)
