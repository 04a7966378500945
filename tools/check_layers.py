"""Checks the direction of the includes between the library's folders.

    python3 tools/check_layers.py [project-root]

Every source under textprep/src/<folder>/ may include, by a quoted name,
the headers of its own folder and of the folders below it in the order of
textprep/src/LAYERS, each named with its folder, and the public headers of
textprep/include by their bare names. Prints each include that breaks the
rule, with its file and line, and exits 1 if there is one.
"""
import os
import re
import sys

QUOTED_INCLUDE = re.compile(r'\s*#\s*include\s*"([^"]+)"')


def read_layers(source_root):
    with open(os.path.join(source_root, "LAYERS"), encoding="utf-8") as layers:
        lines = (line.strip() for line in layers)
        return [line for line in lines if line and not line.startswith("#")]


def public_headers(root):
    # The version header is written by the build from its template.
    folder = os.path.join(root, "textprep", "include")
    return {name[: -len(".in")] if name.endswith(".h.in") else name for name in os.listdir(folder)}


def fault(layers, public, folder, include):
    """What is wrong with `include` in a source of `folder`, or None."""
    if "/" not in include:
        if include in public:
            return None
        return f"includes {include}, which names no folder"
    named = include.split("/", 1)[0]
    if named not in layers:
        return f"includes {include}, whose folder is not in textprep/src/LAYERS"
    if layers.index(named) < layers.index(folder):
        return f"includes {include}, which is above {folder}"
    return None


def faults_of(root):
    source_root = os.path.join(root, "textprep", "src")
    layers = read_layers(source_root)
    public = public_headers(root)
    for folder, _, files in sorted(os.walk(source_root)):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            shown = os.path.relpath(path, root)
            layer = os.path.relpath(folder, source_root).split(os.sep, 1)[0]
            if layer not in layers:
                yield f"{shown}: lies in no folder of textprep/src/LAYERS"
                continue
            with open(path, encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    match = QUOTED_INCLUDE.match(line)
                    found = match and fault(layers, public, layer, match.group(1))
                    if found:
                        yield f"{shown}:{number}: {found}"


def main():
    default_root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else default_root)
    faults = list(faults_of(root))
    for found in faults:
        print(f"lint: {found}", file=sys.stderr)
    if faults:
        print("lint: the includes above run against the layers of textprep/src/LAYERS",
              file=sys.stderr)
        return 1
    print("lint: the includes follow the layers of textprep/src/LAYERS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
