#!/usr/bin/env bash
# One version everywhere a client meets it in an unpacked release folder: the
# project's version (tools/project_version.sh, from its one source) is what
# the version resource of each binary, the DLL's tarnwick_helper_version(),
# the header's macros, tarnwick_cli.exe --version (for itself and for the
# library it runs) and the Python package's tarnwick.__version__ tell.
#
# Usage: check_versions.sh FOLDER LIBRARY_VERSION_EXE
# LIBRARY_VERSION_EXE is the win64 build's tests/release/library_version.exe;
# the Windows programs run under wine64 in the prefix of TARNWICK_WINE_ROOT.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
folder=$(realpath "$1")
printer=$(realpath "$2")
wine_run=$root/tools/wine-run.sh
version=$(bash "$root/tools/project_version.sh")
IFS=. read -r major minor patch <<< "$version"

faults=()
expect() {  # WHAT GOT WANTED
  [[ $2 == "$3" ]] || faults+=("$1 is \"$2\", not \"$3\"")
}

bash "$root/tests/release/check_version_resource.sh" x86_64-w64-mingw32-windres "$version" \
  "$folder/Tarnwick_helper.dll" "$folder/tarnwick_cli.exe" "$folder/brivox_trel.exe" ||
  faults+=("the version resources (above)")

header=$folder/include/tarnwick_helper_version.h
macro() { sed -n "s/^#define TARNWICK_HELPER_VERSION_$1 //p" "$header"; }
expect TARNWICK_HELPER_VERSION_MAJOR "$(macro MAJOR)" "$major"
expect TARNWICK_HELPER_VERSION_MINOR "$(macro MINOR)" "$minor"
expect TARNWICK_HELPER_VERSION_PATCH "$(macro PATCH)" "$patch"
expect TARNWICK_HELPER_VERSION_STRING "$(macro STRING)" "\"$version\""

# The DLL by a path relative to the folder, so that it is the one loaded.
library=$(cd "$folder" && "$wine_run" "$printer" '.\Tarnwick_helper.dll' 2>&1 | tr -d '\r')
expect "tarnwick_helper_version() of Tarnwick_helper.dll" "$library" "$version"

tool=$("$wine_run" "$folder/tarnwick_cli.exe" --version 2>&1 | tr -d '\r')
expect "tarnwick_cli.exe --version" "$tool" "tarnwick_cli $version"$'\n'"Tarnwick_helper $version"

package=$(cd "$folder" && PYTHONPATH=$folder/python PYTHONDONTWRITEBYTECODE=1 \
  python3 -c 'import tarnwick; print(tarnwick.__version__)' 2>&1)
expect "tarnwick.__version__ of python/" "$package" "$version"

if [[ ${#faults[@]} -gt 0 ]]; then
  printf 'versions: %s\n' "${faults[@]}"
  exit 1
fi
echo "versions: the resources, the DLL's function, the header, the tool and the Python package" \
     "all tell $version"
