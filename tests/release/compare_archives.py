"""Compares two zip archives byte for byte and, when they differ, shows how:
the entries one has and the other lacks or holds in another place, the
stored fields that differ (time, mode, compression, extra field), and for
each file whose contents differ its first differing byte, the PE section
that byte lies in (for a Windows binary), and a hex dump of that region in
both.

usage: compare_archives.py ARCHIVE_A ARCHIVE_B
Exit status 0 when the archives are the same bytes, 1 when not.
"""

import struct
import sys
import zipfile

_CONTEXT = 32  # bytes shown before the first difference, and after it
_FIELDS = ("date_time", "external_attr", "create_system", "compress_type", "extra", "comment",
           "flag_bits")


def pe_section(data, offset):
    """The name of the PE section whose file bytes hold OFFSET, "headers"
    before the first section, or None when DATA is no PE file."""
    if data[:2] != b"MZ" or len(data) < 0x40:
        return None
    header = struct.unpack_from("<I", data, 0x3C)[0]
    if data[header:header + 4] != b"PE\0\0":
        return None
    sections, optional_size = struct.unpack_from("<H12xH", data, header + 6)
    table = header + 24 + optional_size
    for index in range(sections):
        entry = table + 40 * index
        name = data[entry:entry + 8].rstrip(b"\0").decode("ascii", "replace")
        raw_size, raw_pointer = struct.unpack_from("<II", data, entry + 16)
        if raw_pointer <= offset < raw_pointer + raw_size:
            return name
    return "headers" if offset < table + 40 * sections else "no section"


def hex_dump(data, start, end):
    return "\n".join(f"    {offset:08x}  {data[offset:offset + 16].hex(' ')}"
                     for offset in range(start, min(end, len(data)), 16))


def describe_contents(name, a, b):
    first = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    lines = [f"{name}: contents differ ({len(a)} and {len(b)} bytes), first at byte {first}"]
    section = pe_section(a, first)
    if section is not None:
        lines[0] += f", in the PE section {section}"
    start = max(0, first - _CONTEXT) // 16 * 16
    for label, data in (("first", a), ("second", b)):
        lines += [f"  {label}:", hex_dump(data, start, first + _CONTEXT)]
    return lines


def differences(path_a, path_b):
    with zipfile.ZipFile(path_a) as zip_a, zipfile.ZipFile(path_b) as zip_b:
        entries_a, entries_b = zip_a.infolist(), zip_b.infolist()
        names_a, names_b = [e.filename for e in entries_a], [e.filename for e in entries_b]
        lines = [f"only in the first: {n}" for n in names_a if n not in names_b]
        lines += [f"only in the second: {n}" for n in names_b if n not in names_a]
        common = [n for n in names_a if n in names_b]
        if common != [n for n in names_b if n in names_a]:
            lines.append("the entries are in another order")
        by_name_b = {e.filename: e for e in entries_b}
        fields = {}  # (field, value a, value b): the entries that differ so, shown once
        for entry_a in entries_a:
            entry_b = by_name_b.get(entry_a.filename)
            if entry_b is None:
                continue
            for field in _FIELDS:
                values = (field, getattr(entry_a, field), getattr(entry_b, field))
                if values[1] != values[2]:
                    fields.setdefault(values, []).append(entry_a.filename)
            data_a, data_b = zip_a.read(entry_a), zip_b.read(entry_b)
            if data_a != data_b:
                lines += describe_contents(entry_a.filename, data_a, data_b)
        for (field, value_a, value_b), names in fields.items():
            more = f" and {len(names) - 1} more" if len(names) > 1 else ""
            lines.append(f"{field} {value_a!r} and {value_b!r} in {names[0]}{more}")
        return lines


def main(argv):
    if len(argv) != 3:
        sys.exit("usage: compare_archives.py ARCHIVE_A ARCHIVE_B")
    with open(argv[1], "rb") as a, open(argv[2], "rb") as b:
        if a.read() == b.read():
            return 0
    lines = differences(argv[1], argv[2])
    print(f"{argv[1]} and {argv[2]} differ:")
    print("\n".join(lines or ["the same entries and contents: the zip's own bytes differ"]))
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
