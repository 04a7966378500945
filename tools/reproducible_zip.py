"""Writes a zip archive whose bytes depend only on the names and contents of
the files in it: entries in byte order of their names, each with the time of
SOURCE_DATE_EPOCH (in UTC; not before 1980, which zip cannot store), regular
file mode 0644, deflated at level 9, no extra fields and no directory entries.

usage: reproducible_zip.py ARCHIVE FOLDER
The files under FOLDER go in under FOLDER's own name.
"""

import os
import sys
import time
import zipfile

_EARLIEST = (1980, 1, 1, 0, 0, 0)


def main(argv):
    if len(argv) != 3:
        sys.exit("usage: reproducible_zip.py ARCHIVE FOLDER")
    archive, folder = argv[1], os.path.abspath(argv[2])
    epoch = os.environ.get("SOURCE_DATE_EPOCH", "")
    if not epoch.isdigit():
        sys.exit(f"reproducible_zip.py: SOURCE_DATE_EPOCH is {epoch!r}, not a number of seconds")
    date_time = max(tuple(time.gmtime(int(epoch))[:6]), _EARLIEST)
    parent = os.path.dirname(folder)
    names = []
    for directory, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(directory, name)
            if not os.path.isfile(path) or os.path.islink(path):
                sys.exit(f"reproducible_zip.py: {path} is not a regular file")
            names.append(os.path.relpath(path, parent).replace(os.sep, "/"))
    with zipfile.ZipFile(archive, "w") as zip_file:
        for name in sorted(names, key=lambda n: n.encode("utf-8")):
            info = zipfile.ZipInfo(name, date_time)
            info.create_system = 3  # Unix, so that the mode below is read
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(parent, name), "rb") as source:
                zip_file.writestr(info, source.read(), compresslevel=9)


if __name__ == "__main__":
    main(sys.argv)
