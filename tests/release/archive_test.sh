#!/usr/bin/env bash
# The release archive as a driver's developer receives it: tools/release.sh
# packages two built folders; the archive matches its SHA-256 file, holds the
# expected files, each binary is of its architecture, imports only system
# DLLs and carries the release's version; the DLL exports what it should and
# passes the DLL check under wine64, the tool runs from the unpacked folder,
# and the 32-bit host starts from it and names the engine it lacks.
#
# Usage: archive_test.sh WIN64_BUILD WIN32_BUILD
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
win64=$(realpath "$1")
win32=$(realpath "$2")
objdump=x86_64-w64-mingw32-objdump
windres=x86_64-w64-mingw32-windres
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$root/tools/release.sh" --builds "$win64" "$win32" --output "$work/dist"
version=$(sed -n 's/^project(tarnwick VERSION \([0-9][0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
name=tarnwick-$version-windows
(cd "$work/dist" && sha256sum --quiet -c "$name.zip.sha256")
unzip -q "$work/dist/$name.zip" -d "$work/unpacked"
files=$work/unpacked/$name

faults=()
expected=(Tarnwick_helper.dll tarnwick_cli.exe brivox_trel.exe default_profile.json
          include/tarnwick_helper.h include/tarnwick_helper_version.h README.txt CHANGELOG.md)
for schema in "$root"/textprep/include/*.json; do
  [[ -e $schema ]] && expected+=("$(basename "$schema")")
done
for file in "${expected[@]}"; do
  [[ -f $files/$file ]] || faults+=("missing $file")
done
if [[ -d $root/python ]]; then
  [[ -d $files/python ]] || faults+=("missing python/")
fi
grep -q "^Tarnwick $version for Windows" "$files/README.txt" ||
  faults+=("README.txt does not name version $version")
format_of() { "$objdump" -f "$1" | sed -n 's/.*file format //p'; }
for file in Tarnwick_helper.dll tarnwick_cli.exe; do
  [[ $(format_of "$files/$file") == pei-x86-64 ]] || faults+=("$file is not x86_64")
done
[[ $(format_of "$files/brivox_trel.exe") == pei-i386 ]] || faults+=("brivox_trel.exe is not i686")
if [[ ${#faults[@]} -gt 0 ]]; then
  printf 'archive: %s\n' "${faults[@]}"
  exit 1
fi
echo "archive: $name.zip holds the expected files"

binaries=("$files/Tarnwick_helper.dll" "$files/tarnwick_cli.exe" "$files/brivox_trel.exe")
bash "$root/tests/support/check_system_imports.sh" "$objdump" "${binaries[@]}"
bash "$root/tests/release/check_version_resource.sh" "$windres" "$version" "${binaries[@]}"
bash "$root/tests/textprep_dll/check_exports.sh" "$files/Tarnwick_helper.dll" \
  "$root/tests/textprep_dll/expected_exports.txt" "$objdump" x86_64-w64-mingw32-c++filt

# Under wine64, in the prefix the build's DLL tests already made.
export TARNWICK_WINE_ROOT=$win64/tests/textprep_dll
wine_run=$root/tools/wine-run.sh
"$wine_run" "$win64/tests/textprep_dll/textprep_dll_tests.exe" --gtest_brief=1 \
  "$files/Tarnwick_helper.dll" >"$work/dll.log" 2>&1 || { cat "$work/dll.log"; exit 1; }
tail -n 1 "$work/dll.log"
"$wine_run" "$files/tarnwick_cli.exe" "ФСБ" >"$work/cli.log" 2>&1 || { cat "$work/cli.log"; exit 1; }
if ! grep -q '^prepared:  эфэсбэ$' "$work/cli.log"; then
  echo "tarnwick_cli.exe from the archive:"
  cat "$work/cli.log"
  exit 1
fi
echo "tarnwick_cli.exe from the archive: prepares with its built-in default profile"

# The 32-bit host as unpacked, with no engine beside it: it starts, names the
# engine library it could not load and exits with status 2.
status=0
"$wine_run" "$files/brivox_trel.exe" >"$work/host.log" 2>&1 || status=$?
if [[ $status -ne 2 ]] || ! grep -q '^Failed to load brivox_trel.dll: ' "$work/host.log"; then
  echo "brivox_trel.exe from the archive (status $status):"
  cat "$work/host.log"
  exit 1
fi
echo "brivox_trel.exe from the archive: starts and names the engine it lacks"
