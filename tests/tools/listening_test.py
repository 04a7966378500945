#!/usr/bin/env python3
"""Everyday text as a Russian listener hears it through the built-in default.

Usage: listening_test.py TABLE COMMAND...

TABLE is tab-separated, one row per input (see its head for the columns).
COMMAND runs the tool (the tool itself, or a runner and the tool); every
input goes through one process of `COMMAND --json --lines -`. What counts is
the finished text and its chunks, as the engine would be handed them: the
join mark is heard as a space, and letter case, ё/е and stress marks are not
heard.

A reading that must be heard has to stand whole in one chunk (a pause inside
it breaks it), bounded by characters that are not letters or digits; a
reading that must not be heard may not stand anywhere in the finished text.
Every failing row is reported with what was heard.
"""
import json
import re
import subprocess
import sys

FINISHED_JOIN_MARK = "\u001f"
COLUMNS = ("group", "input", "heard", "not heard", "chunks")


class TableError(Exception):
    pass


def heard_form(text):
    # A stress mark ("+" before the stressed vowel) changes how a word is
    # said, not what is heard.
    text = text.replace(FINISHED_JOIN_MARK, " ").replace("+", "").lower().replace("ё", "е")
    return re.sub(r"\s+", " ", text).strip()


def readings(cell):
    return [heard_form(part) for part in cell.split(";") if part.strip()]


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, start=1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            cells = line.split("\t")
            if len(cells) < 3 or len(cells) > len(COLUMNS):
                raise TableError(f"{path}: line {number}: expected {len(COLUMNS)} tab-separated"
                                 f" columns ({', '.join(COLUMNS)}), found {len(cells)}")
            cells += [""] * (len(COLUMNS) - len(cells))
            group, text, heard, not_heard, chunks = cells
            if not text.strip():
                raise TableError(f"{path}: line {number}: empty input")
            if chunks and not chunks.isdigit():
                raise TableError(f"{path}: line {number}: chunks: {chunks!r} is not a number")
            if not heard.strip() and not not_heard.strip():
                raise TableError(f"{path}: line {number}: the row checks nothing")
            rows.append({"line": number, "group": group, "input": text,
                         "heard": readings(heard), "not_heard": readings(not_heard),
                         "chunks": int(chunks) if chunks else None})
    return rows


def stands_in(reading, text):
    """Whether reading occurs in text with no letter or digit glued to either end."""
    start = 0
    while True:
        at = text.find(reading, start)
        if at < 0:
            return False
        end = at + len(reading)
        before_ok = at == 0 or not (text[at - 1].isalnum() and reading[0].isalnum())
        after_ok = end == len(text) or not (text[end].isalnum() and reading[-1].isalnum())
        if before_ok and after_ok:
            return True
        start = at + 1


def faults(row, result):
    finished = heard_form(result["finished"])
    chunks = [heard_form(chunk["text"]) for chunk in result["chunks"]]
    found = []
    for reading in row["heard"]:
        if not any(stands_in(reading, chunk) for chunk in chunks):
            where = "split by a pause" if stands_in(reading, " ".join(chunks)) else "missing"
            found.append(f"wanted {reading!r} ({where})")
    for reading in row["not_heard"]:
        if stands_in(reading, finished):
            found.append(f"unwanted {reading!r}")
    if row["chunks"] is not None and len(chunks) != row["chunks"]:
        found.append(f"wanted {row['chunks']} chunk(s), got {len(chunks)}")
    return found


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    try:
        rows = read_table(argv[1])
    except (OSError, TableError) as error:
        print(f"listening: {error}", file=sys.stderr)
        return 1
    if not rows:
        print(f"listening: {argv[1]}: no rows", file=sys.stderr)
        return 1
    stdin = "".join(row["input"] + "\n" for row in rows).encode("utf-8")
    run = subprocess.run(argv[2:] + ["--json", "--lines", "-"], input=stdin,
                         capture_output=True, check=False)
    if run.returncode != 0:
        print(f"listening: the tool exited with {run.returncode}:\n"
              f"{run.stderr.decode('utf-8', 'replace')}", file=sys.stderr)
        return 1
    results = [json.loads(line) for line in run.stdout.decode("utf-8").splitlines() if line]
    if len(results) != len(rows):
        print(f"listening: {len(rows)} inputs gave {len(results)} results", file=sys.stderr)
        return 1
    failed = 0
    for row, result in zip(rows, results):
        if result["input"] != row["input"]:
            print(f"listening: line {row['line']}: the tool answered for {result['input']!r}"
                  f" instead of {row['input']!r}", file=sys.stderr)
            return 1
        found = faults(row, result)
        if found:
            failed += 1
            heard = " | ".join(chunk["text"] for chunk in result["chunks"])
            print(f"FAILED: line {row['line']} [{row['group']}] {row['input']!r}: "
                  f"{'; '.join(found)}\n  heard: {heard}")
    print(f"{len(rows) - failed} of {len(rows)} rows read as expected")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
