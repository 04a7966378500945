#!/usr/bin/env bash
# The command-line tool as its users meet it: preparing with the built-in
# default and layered profiles, each step alone, output for scripts, the
# profile check, and the message and exit status of every kind of fault.
set -u
cli=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
passed=0 failed=0

# check NAME STATUS PATTERN OUTPUT ACTUAL: OUTPUT, of a command that exited
# with ACTUAL, has a line matching the extended regular expression PATTERN
# (a PATTERN of "!" followed by a pattern: has no such line).
check() {
  local name=$1 status=$2 pattern=$3 output=$4 actual=$5 found
  if [[ $pattern == '!'* ]]; then
    ! grep -qE -- "${pattern:1}" <<<"$output"
  else
    grep -qE -- "$pattern" <<<"$output"
  fi
  found=$?
  if [ "$actual" -eq "$status" ] && [ "$found" -eq 0 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAILED: %s (status %s, wanted %s /%s/)\n%s\n' "$name" "$actual" "$status" "$pattern" "$output"
  fi
}

# expect NAME STATUS PATTERN -- COMMAND...: standard output and error together.
expect() {
  local name=$1 status=$2 pattern=$3 output
  shift 4
  output=$("$@" 2>&1)
  check "$name" "$status" "$pattern" "$output" $?
}

# expect_stdout NAME STATUS PATTERN -- COMMAND...: standard output alone.
expect_stdout() {
  local name=$1 status=$2 pattern=$3 output
  shift 4
  output=$("$@" 2>/dev/null)
  check "$name" "$status" "$pattern" "$output" $?
}

# expect_input NAME STATUS PATTERN INPUT -- COMMAND...: INPUT (printf format)
# on standard input; standard output and error together.
expect_input() {
  local name=$1 status=$2 pattern=$3 input=$4 output
  shift 5
  # shellcheck disable=SC2059
  output=$(printf "$input" | "$@" 2>&1)
  check "$name" "$status" "$pattern" "$output" $?
}

profile() {  # NAME JSON: writes a profile document into the scratch folder
  printf '%s' "$2" >"$scratch/$1"
}

# --- Preparing with the built-in default ------------------------------------
expect "default profile" 0 '^prepared:  в\\uE000доме эфэсбэ$' -- "$cli" "в доме ФСБ"
expect "finished" 0 '^finished:  в\\u001Fдоме сло\+во$' -- "$cli" "в доме сло́во"
expect "chunks" 0 '^  400	" Как дела\?"$' -- "$cli" "Привет. Как дела?"
expect "trace names the step" 0 '^  SpellConsonantWords: эфэсбэ$' -- "$cli" --trace "ФСБ"
expect "trace shows the locale" 0 '^locale:    C$' -- "$cli" --locale C --trace "ФСБ"
expect "single character" 0 '^prepared:  ка о т$' -- "$cli" --single "кот"
expect "text after --" 0 '^prepared:  -5$' -- "$cli" -- "-5"
expect "works when copied" 0 '^prepared:  в\\uE000доме$' -- \
  bash -c "cp '$cli' '$scratch/copied' && cd / && '$scratch/copied' 'в доме'"

# --- Input -------------------------------------------------------------------
expect_input "standard input with -" 0 '^prepared:  10:30$' '10 : 30\n' -- "$cli" -
expect_input "standard input without text" 0 '^prepared:  10:30$' '10 : 30' -- "$cli"
expect_input "one text without --lines" 0 '^prepared:  эфэсбэ кагэбэ$' 'ФСБ\nКГБ\n' -- "$cli"
expect_input "--lines, first" 0 '^prepared:  эфэсбэ$' 'ФСБ\r\nКГБ\n' -- "$cli" --lines
expect_input "--lines, second" 0 '^prepared:  кагэбэ$' 'ФСБ\r\nКГБ\n' -- "$cli" --lines
expect_input "cp1251 input" 1 '^tarnwick_cli: standard input: not valid UTF-8 at byte 2 ' \
  'ab\xcf\xf0\xe8\xe2\xe5\xf2' -- "$cli"
expect_input "cut sequence" 1 'not valid UTF-8 at byte 3 ' 'abc\xd0' -- "$cli"
expect "argument not UTF-8" 1 '^tarnwick_cli: the text: not valid UTF-8 at byte 4 ' -- \
  "$cli" "$(printf 'abc \xff')"

printf '{"words": [["chrome", "хром"]]}' >"$scratch/words.json"
printf '{"words": [["e.mail", "имейл"]]}' >"$scratch/bad_words.json"

# --- Output for scripts --------------------------------------------------------
expect "--json" 0 \
  '^\{"input":"10 : 30","locale":"C.UTF-8","prepared":"10:30","finished":"10:30","chunks":\[\{"text":"10:","end":3,"pause":200\},\{"text":"30","end":5,"pause":0\}\]\}$' \
  -- "$cli" --locale C.UTF-8 --json --keep-words 0 "10 : 30"
join=$(printf '\xee\x80\x80')  # the join mark U+E000 as UTF-8, which JSON carries as it is
expect "--json --trace" 0 "\"trace\":\\[\\{\"step\":\"JoinAdpositions\",\"text\":\"в${join}доме\"\\}\\],\"prepared\"" \
  -- "$cli" --json --trace "в доме"
expect_input "--json --lines" 0 '^\{"input":"МГУ",' 'ФСБ\nМГУ\n' -- "$cli" --json --lines

# --- Explaining: the entry or rule behind each change ------------------------
# One profile with an entry in every list; each row names the entry or rule
# --explain must show for its text, with the span of the input.
profile explain.json '{"options": {"read_text_symbols": true, "dictionary_first": false},
  "decimal_point": ",", "prepositions": ["в", "на"], "postpositions": ["же"],
  "dictionary": [["x", "y"], ["ооо", "о о о"], ["yy", "z"]], "latin": [["a", "а"], ["sh", "ш"]],
  "single_latin": [["z", "зэт"], ["q", "кью"]], "text_symbols": [["@", "собака"]],
  "unicode": [{"code": "%", "alone": "процент", "in_word": "процент"}],
  "words": [["edge", "эдж"], ["chrome", "хром"]], "acronyms": [["НАТО", "read"], ["ООН", "spell"]]}'
profile acronyms.json '{"options": {"spell_acronyms": true}}'
explain() {  # NAME PATTERN [--single] TEXT
  local name=$1 pattern=$2
  shift 2
  expect "--explain: $name" 0 "^  $pattern\$" -- "$cli" --no-default --profile "$scratch/explain.json" --explain "$@"
}
explain "dictionary" 'ApplyDictionary: dictionary\[1\] "ооо" → "о о о" at 6–9' "фирма ооо"
explain "latin" 'TransliterateLatin: latin\[1\] "sh" → "ш" at 0–2' "shum"
explain "single_latin" 'ReadIsolatedLetters: single_latin\[1\] "q" → "кью" at 4–5' "дом q"
explain "text_symbols" 'ApplyTextSymbolReadings: text_symbols\[0\] "@" → "собака" at 4–5' "кот @ пёс"
explain "unicode" 'ApplyCharacterReadings: unicode\[0\] "%" → "процент" at 2–3' "5 %"
explain "unicode, single" 'SingleCharacterReading: unicode\[0\] "%" → "процент" at 0–1' --single "%"
explain "prepositions" 'JoinAdpositions: prepositions\[1\] "на" at 2–3' "на столе"
explain "postpositions" 'JoinAdpositions: postpositions\[0\] "же" at 2–3' "он же"
explain "words" 'ApplyWordReadings: words\[1\] "chrome" → "хром" at 4–10' "или Chrome"
explain "acronyms" 'SpellAcronyms: acronyms\[1\] "ООН" → "spell" at 2–5' "в ООН"
expect "--explain: acronym spelling" 0 '^  SpellAcronyms: acronym spelling: "USB" → "U S B" at 5–8$' -- \
  "$cli" --no-default --profile "$scratch/acronyms.json" --explain "порт USB"
explain "markup" 'SanitizeInput: markup, then whitespace: "<b>" → " " at 3–6' "дом<b>кот"
explain "invisible character" 'SanitizeInput: invisible character: "'$'\u200b''" → "" at 3–4' "дом"$'\u200b'"а"
explain "control character" 'SanitizeInput: control character: "\\u0001" → "" at 2–3' "до"$'\x01'"ма"
explain "whitespace" 'SanitizeInput: whitespace: "  " → "" at 4–6' "дом   кот"
explain "numeric separator" 'NormalizeNumericSeparators: numeric separator: " – " → "-" at 2–5' "10 – 20"
explain "default letter reading" 'ReadIsolatedLetters: default letter reading: "к" → "ка" at 0–1' "к дому"
explain "consonant-only word" 'SpellConsonantWords: consonant-only word: "мгц" → "эмгэцэ" at 0–3' "мгц"
explain "decimal point" 'ReadDecimalPoints: decimal point: "," → " запятая " at 1–2' "3,5"
explain "stress mark" 'ConvertStressMarks: stress mark: "'$'\u0301''" → "\+" at 4–5' "замо"$'\u0301'"к"
explain "character spelling" 'SpellCharacters: character spelling: "12" → "1 2" at 0–2' --single "12"
explain "entries that build on each other" \
  'ApplyDictionary: dictionary\[0\] "x" → "y", then dictionary\[2\] "yy" → "z": "xy" → "z" at 0–2' \
  "xy"
expect "--explain --json" 0 '"explanation":\{"prepared":"фирма о о о","changes":\[\{"step":"ApplyDictionary","pass":[0-9]+,"from":\[6,9\],"to":\[6,11\],"source":\[6,9\],' \
  -- "$cli" --no-default --profile "$scratch/explain.json" --json --explain "фирма ооо"
expect "--explain needs preparing" 2 'explain shows preparing' -- "$cli" --explain --finish "a"

# --- Steps alone, with their break sets and pauses -----------------------------
expect "--finish alone" 0 '^\{"input":"сло\+во дом\+","locale":"[^"]*","finished":"сло\+во дом"\}$' \
  -- "$cli" --json --finish "сло+во дом+"
expect "--split alone, default breaks" 0 \
  '"chunks":\[\{"text":"Да.","end":3,"pause":400\},\{"text":" Нет,","end":8,"pause":200\},\{"text":" да","end":11,"pause":0\}\]' \
  -- "$cli" --json --split "Да. Нет, да"
expect "--split with set breaks" 0 \
  '"chunks":\[\{"text":"а\|","end":2,"pause":100\},\{"text":"б. в","end":6,"pause":0\}\]' \
  -- "$cli" --json --split --keep-words 0 --primary-breaks "|" --primary-pause 100 \
  --secondary-pause 0 "а|б. в"
expect "--split keeps words whole by default" 0 \
  '"chunks":\[\{"text":"www.example.org,","end":16,"pause":200\},\{"text":" т.е.","end":21,"pause":400\},\{"text":" 3.14.","end":27,"pause":400\},\{"text":" Да","end":30,"pause":0\}\]' \
  -- "$cli" --json --split "www.example.org, т.е. 3.14. Да"
expect "--keep-words 1 keeps a time whole" 0 '"chunks":\[\{"text":"10:30","end":5,"pause":0\}\]' \
  -- "$cli" --json --split --keep-words 1 "10:30"
expect "--keep-words takes 0 or 1" 2 'keep-words' -- "$cli" --keep-words 2 "a"
expect "--trace names the word step" 0 '^  ApplyWordReadings: хром$' -- \
  "$cli" --trace --profile "$scratch/words.json" "Chrome"
expect "--trace names the acronym step" 0 '^  SpellAcronyms: эс эс ди$' -- "$cli" --trace "SSD"
expect "spelled letters stay words" 0 '^prepared:  дабл ю дабл ю эф$' -- "$cli" "wwf"
expect "a word key with a dot is a warning" 0 \
  'warning: words\[0\]\[0\]: "e.mail" holds a character that is neither a letter nor a digit' \
  -- "$cli" --check --profile "$scratch/bad_words.json"
expect "--finish --split" 0 '^\{"input":"дом\+. да","locale":"[^"]*","finished":"дом. да","chunks":' \
  -- "$cli" --json --finish --split "дом+. да"

# --- The locale ------------------------------------------------------------------
expect "guillemet in C" 0 '^prepared:  10«30$' -- "$cli" --locale C "10«30"
expect "guillemet in C.UTF-8" 0 '^prepared:  10-30$' -- "$cli" --locale C.UTF-8 "10«30"
expect "environment's locale" 0 '^prepared:  10-30$' -- env LC_ALL=C.UTF-8 "$cli" "10«30"
expect "unknown locale" 2 '^tarnwick_cli: --locale: this system has no locale "xx_NOWHERE"$' -- \
  "$cli" --locale xx_NOWHERE x

# --- Profiles, layered over the default ------------------------------------------
profile cat.json '{"dictionary": [["кот", "кошка"]]}'
profile nodict.json '{"options": {"use_dictionary": false}}'
expect "layered over the default" 0 '^prepared:  кошка шоп в\\uE000доме$' -- \
  "$cli" --profile "$scratch/cat.json" "кот shop в доме"
expect "layered in order" 0 '^prepared:  кот$' -- \
  "$cli" --profile "$scratch/cat.json" --profile "$scratch/nodict.json" "кот"
expect "--no-default" 0 '^prepared:  кошка shop вэ доме$' -- \
  "$cli" --no-default --profile "$scratch/cat.json" "кот shop в доме"

# --- A layer changes, removes and reorders the default's entries -------------------
# English words off, so that the Latin pairs read shtorm and Firefox.
profile over.json '{"options": {"read_english": false},
  "dictionary": [["Т.Е.", "то бишь"], ["см.", null]], "latin": [["SH", "щ"]],
  "single_latin": [[" A", "а"]], "text_symbols": [["%", "проц"]], "unicode": [{"code": "№", "alone": "номерок"}],
  "words": [["chrome", "кроум"], ["firefox", null]], "acronyms": [["SOS", "read"], ["ООН", "spell"]]}'
profile first.json '{"dictionary": [["т.", "тэ", "first"]]}'
profile later.json '{"dictionary": [["т.", "тэ"]]}'
profile again.json '{"dictionary": [["т.е.", "так"]]}'
profile twice.json '{"dictionary": [["кот", "кошка"], ["КОТ", "котик"]]}'
expect "a layer changes a default reading in each list" 0 \
  '^prepared:  то бишь щторм буква а, 5 проц и номерок кроум сос о о эн$' -- \
  "$cli" --profile "$scratch/over.json" "т.е. shtorm буква a, 5% и № Chrome SOS ООН"
expect "a null reading removes a default word" 0 '^prepared:  фирефокс$' -- \
  "$cli" --profile "$scratch/over.json" "Firefox"
expect "a null reading removes a default entry" 0 '^prepared:  эсэм\.$' -- \
  "$cli" --profile "$scratch/over.json" "см."
expect "a run-first entry runs before the default's" 0 '^prepared:  тэе\.$' -- \
  "$cli" --profile "$scratch/first.json" "т.е."
expect "an appended entry runs after them" 0 '^prepared:  то есть$' -- \
  "$cli" --profile "$scratch/later.json" "т.е."
expect "no notes when preparing" 0 '!note:' -- "$cli" --profile "$scratch/over.json" "т.е."
expect_stdout "check notes an override" 0 \
  "^$scratch/over.json: note: dictionary\[0\] of $scratch/over.json replaces dictionary\[[0-9]*\] of the default$" -- \
  "$cli" --check --profile "$scratch/over.json"
expect_stdout "check notes a removal" 0 'over.json: note: dictionary\[1\] of .*over.json removes dictionary\[[0-9]*\] of the default$' -- \
  "$cli" --check --profile "$scratch/over.json"
expect_stdout "check notes a word" 0 'over.json: note: words\[0\] of .*over.json replaces words\[[0-9]*\] of the default$' -- \
  "$cli" --check --profile "$scratch/over.json"
expect_stdout "check notes an acronym" 0 'over.json: note: acronyms\[1\] of .*over.json replaces acronyms\[[0-9]*\] of the default$' -- \
  "$cli" --check --profile "$scratch/over.json"
expect_stdout "check notes a character reading" 0 'over.json: note: unicode\[0\] of .*over.json replaces unicode\[0\] of the default$' -- \
  "$cli" --check --profile "$scratch/over.json"
expect_stdout "check notes name the earlier layer" 0 \
  'again.json: note: dictionary\[0\] of .*again.json replaces dictionary\[0\] of .*over.json$' -- \
  "$cli" --check --profile "$scratch/over.json" --profile "$scratch/again.json"
expect_stdout "notes pass --strict" 0 'over.json: note: ' -- \
  "$cli" --check --strict --profile "$scratch/over.json"
expect_stdout "a key twice in one document still warns" 0 \
  'twice.json: warning: dictionary\[1\]\[0\]: "КОТ" is also dictionary\[0\], whose reading this one replaces$' -- \
  "$cli" --check --profile "$scratch/twice.json"
expect "the later of the two is used" 0 '^prepared:  котик$' -- "$cli" --profile "$scratch/twice.json" "кот"

# --- Faulty profiles: every message names the file and the place -----------------
profile pair.json '{"dictionary": [["a"]]}'
profile option.json '{"options": {"use_dictionary": "yes"}}'
profile syntax.json '{"prepositions": ["в",]}'
profile code.json '{"unicode": [{"code": true}]}'
profile member.json '{"prepositionz": []}'
profile warnings.json '{"text_symbols": [["%%", "проценты"]], "unicode": [{"code": "x", "aloen": "y"}], "dictionary": [["", "x"]]}'
profile mild.json '{"dictionary": [["", "x"]]}'
mkdir "$scratch/folder"
expect "bad pair" 1 "pair.json: error: dictionary\[0\]: expected \[key, value\]$" -- \
  "$cli" --profile "$scratch/pair.json" x
expect "bad option" 1 "option.json: error: options.use_dictionary: expected true, false or an integer$" -- \
  "$cli" --profile "$scratch/option.json" x
expect "bad JSON" 1 "syntax.json: error: line 1, column 23: not valid JSON: unexpected '\]'; expected" -- \
  "$cli" --profile "$scratch/syntax.json" x
expect "no parser tags" 1 '!json\.exception' -- "$cli" --profile "$scratch/syntax.json" x
expect "bad code" 1 "code.json: error: unicode\[0\]\.code: expected a code" -- \
  "$cli" --profile "$scratch/code.json" x
expect "unknown member" 1 "member.json: error: prepositionz: unknown member$" -- \
  "$cli" --profile "$scratch/member.json" x
expect "warnings still prepare" 0 '^prepared:  дом$' -- "$cli" --profile "$scratch/mild.json" дом
expect "warnings on stderr" 0 "mild.json: warning: dictionary\[0\]\[0\]: empty key$" -- \
  "$cli" --profile "$scratch/mild.json" x
expect "--strict refuses warnings" 1 "mild.json: error: dictionary\[0\]\[0\]: empty key$" -- \
  "$cli" --strict --profile "$scratch/mild.json" x
expect "missing file" 1 "nowhere.json: No such file or directory$" -- \
  "$cli" --profile "$scratch/nowhere.json" x
expect "a directory" 1 "folder: Is a directory$" -- "$cli" --profile "$scratch/folder" x

# --- --check lists every message -------------------------------------------------
expect_stdout "check lists a two-unit key" 1 'warnings.json: warning: text_symbols\[0\]\[0\]: "%%" is not one character$' -- \
  "$cli" --check --profile "$scratch/warnings.json"
expect_stdout "check lists an unknown member" 1 'warnings.json: error: unicode\[0\]\.aloen: unknown member$' -- \
  "$cli" --check --profile "$scratch/warnings.json"
expect_stdout "check lists every file" 1 'pair.json: error: dictionary\[0\]' -- \
  "$cli" --check --profile "$scratch/warnings.json" --profile "$scratch/pair.json"
expect_stdout "check passes warnings" 0 'mild.json: warning: dictionary\[0\]\[0\]: empty key$' -- \
  "$cli" --check --profile "$scratch/mild.json"
expect_stdout "check --strict fails on warnings" 1 'mild.json: error: dictionary\[0\]\[0\]: empty key$' -- \
  "$cli" --check --strict --profile "$scratch/mild.json"
expect "check of a sound profile" 0 '!.' -- "$cli" --check --profile "$scratch/cat.json"

# --- The command line ----------------------------------------------------------------
expect_stdout "--help on stdout" 0 '^usage: tarnwick_cli ' -- "$cli" --help
expect_stdout "--help documents the break sets" 0 'default "\.\?!"' -- "$cli" --help
expect_stdout "--version" 0 '^tarnwick_cli [0-9]+\.[0-9]+\.[0-9]+$' -- "$cli" --version
expect_stdout "--version names the library" 0 '^Tarnwick_helper [0-9]+\.[0-9]+\.[0-9]+$' -- "$cli" --version
expect "unknown option" 2 '^tarnwick_cli: unknown option --frobnicate ' -- "$cli" --frobnicate
expect "short unknown option" 2 '^tarnwick_cli: unknown option -s ' -- "$cli" -s привет
expect "bare --profile" 2 '^tarnwick_cli: --profile needs a value$' -- "$cli" --profile
expect "bad pause" 2 '^tarnwick_cli: --primary-pause: "soon" is not a whole number' -- \
  "$cli" --split --primary-pause soon x
expect "--check with a text" 2 '^tarnwick_cli: --check takes no TEXT$' -- "$cli" --check x
expect "usage points to --help" 2 "^Try 'tarnwick_cli --help'\.$" -- "$cli" --frobnicate

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
