#!/usr/bin/env bash
# Checks the direction of the includes between the library's folders
# (tools/check_layers.py, the order of textprep/src/LAYERS), and the naming
# convention of .clang-tidy over every source the builds compile: the Linux
# build's compilation database, and the Windows build's, read by clang with
# mingw-w64's headers. Needs the builds configured.
#   tools/lint.sh [native-build-folder [win64-build-folder]]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
native=${1:-build/native}
win64=${2:-build/win64}
tidy=${CLANG_TIDY:-clang-tidy-14}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Copies a compilation database into a folder, keeping the project's own
# sources once each and dropping the gcc flags clang does not know; prints
# those sources, one a line.
filter_database() {  # database output-folder
  python3 - "$1" "$2" "$root" <<'PYTHON'
import json, sys
database, folder, root = sys.argv[1], sys.argv[2], sys.argv[3]
gcc_only = {"-fno-keep-inline-dllexport"}
kept, seen = [], set()
for entry in json.load(open(database)):
    path = entry["file"]
    if not path.startswith(root + "/") or "/build/" in path[len(root):] or path in seen:
        continue
    seen.add(path)
    entry["command"] = " ".join(w for w in entry["command"].split(" ") if w not in gcc_only)
    kept.append(entry)
    print(path)
json.dump(kept, open(folder + "/compile_commands.json", "w"))
PYTHON
}

# clang reads mingw-w64's C++ library and Windows headers, but its own
# intrinsics: gcc's do not parse under clang.
mingw_arguments() {
  local gcc_root
  gcc_root=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
  printf '%s\n' --extra-arg=--target=x86_64-w64-mingw32 --extra-arg=-nostdinc++ \
    "--extra-arg=-isystem$gcc_root/include/c++" \
    "--extra-arg=-isystem$gcc_root/include/c++/x86_64-w64-mingw32" \
    --extra-arg=-isystem/usr/x86_64-w64-mingw32/include
}

layers=0
python3 tools/check_layers.py || layers=1

status=0
run() {  # build-folder [extra arguments...]
  local folder=$1 database
  shift
  if [ ! -f "$folder/compile_commands.json" ]; then
    echo "lint: $folder/compile_commands.json is missing; configure that build first" >&2
    exit 2
  fi
  database=$(mktemp -d -p "$scratch")
  mapfile -t sources < <(filter_database "$folder/compile_commands.json" "$database")
  echo "lint: ${#sources[@]} sources of $folder"
  "$tidy" -p "$database" --quiet "$@" "${sources[@]}" >"$database/report" 2>/dev/null || true
  if grep -E -A2 'error:' "$database/report"; then status=1; fi
}

run "$native"
mapfile -t mingw < <(mingw_arguments)
run "$win64" "${mingw[@]}"
if [ $status -eq 0 ]; then
  echo "lint: the naming convention holds"
else
  echo "lint: the names above break the convention of .clang-tidy" >&2
fi
exit $((status | layers))
