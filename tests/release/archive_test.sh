#!/usr/bin/env bash
# The release as a driver's developer receives it: tools/release.sh packages
# two built folders; each archive matches its SHA-256 file; the archive holds
# the expected files, SHA256SUMS of all the others, and no path of the
# building machine; each binary is of its architecture, imports only system
# DLLs, is stripped and names its file in the symbols archive, which holds
# the debug information of the project's code; the third-party notice names
# every library file the links used and the data compiled in; the DLL
# exports what it should; the version is one everywhere (check_versions.sh);
# and under wine64 the DLL passes the DLL check, the tool runs from the
# unpacked folder, and the 32-bit host starts from it and names the engine it
# lacks.
#
# Usage: archive_test.sh WIN64_BUILD WIN32_BUILD
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
win64=$(realpath "$1")
win32=$(realpath "$2")
objdump=x86_64-w64-mingw32-objdump
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$root/tools/release.sh" --builds "$win64" "$win32" --output "$work/dist"
version=$(bash "$root/tools/project_version.sh")
name=tarnwick-$version-windows
(cd "$work/dist" && sha256sum --quiet -c "$name.zip.sha256" "$name-symbols.zip.sha256")
unzip -q "$work/dist/$name.zip" -d "$work/unpacked"
unzip -q "$work/dist/$name-symbols.zip" -d "$work/unpacked"
files=$work/unpacked/$name
symbols=$work/unpacked/$name-symbols

faults=()
expected=(Tarnwick_helper.dll tarnwick_cli.exe brivox_trel.exe default_profile.json
          include/tarnwick_helper.h include/tarnwick_helper_version.h README.txt CHANGELOG.md
          THIRD_PARTY_NOTICES.txt SHA256SUMS python/pyproject.toml python/tarnwick/__init__.py)
for schema in "$root"/textprep/include/*.json; do
  [[ -e $schema ]] && expected+=("$(basename "$schema")")
done
for file in "${expected[@]}"; do
  [[ -f $files/$file ]] || faults+=("missing $file")
done
for file in Tarnwick_helper.dll tarnwick_cli.exe brivox_trel.exe; do
  [[ -f $symbols/$file.debug ]] || faults+=("the symbols archive lacks $file.debug")
done
while read -r leftover; do
  [[ -n $leftover ]] && faults+=("the archive holds ${leftover#./}")
done <<< "$(cd "$files" && find . -name tests -o -name __pycache__ -o -name '*.pyc' \
               -o -name '*.egg-info')"
grep -q "^Tarnwick $version for Windows" "$files/README.txt" ||
  faults+=("README.txt does not name version $version")

# SHA256SUMS: every other file, each with its right sum.
listed=$(sed 's/^[0-9a-f]\{64\}  //' "$files/SHA256SUMS")
present=$(cd "$files" && find . -type f ! -path ./SHA256SUMS -printf '%P\n' | LC_ALL=C sort)
if [[ $listed != "$present" ]]; then
  faults+=("SHA256SUMS lists other files than the archive holds (< listed, > held):
$(diff <(echo "$listed") <(echo "$present") | grep '^[<>]')")
fi
(cd "$files" && sha256sum --quiet --strict -c SHA256SUMS) || faults+=("SHA256SUMS does not check")

# No folder of the building machine in any file, the symbols included.
for path in "$root" "$win64" "$win32"; do
  while read -r file; do
    [[ -n $file ]] && faults+=("${file#"$work/unpacked/"} holds the path $path")
  done <<< "$(grep -rlaF "$path" "$work/unpacked" || true)"
done

format_of() { "$objdump" -f "$1" | sed -n 's/.*file format //p'; }
for file in Tarnwick_helper.dll tarnwick_cli.exe; do
  [[ $(format_of "$files/$file") == pei-x86-64 ]] || faults+=("$file is not x86_64")
done
[[ $(format_of "$files/brivox_trel.exe") == pei-i386 ]] || faults+=("brivox_trel.exe is not i686")

# Stripped, and linked to the symbols as gdb finds them: .gnu_debuglink holds
# the .debug file's name, padded to 4 bytes, then the file's CRC-32. The
# .debug file holds the debug information of the project's own sources
# (under the fixed name of the source folder).
debug_link() {  # BINARY: prints "NAME CRC"
  x86_64-w64-mingw32-objcopy --dump-section .gnu_debuglink="$work/link" "$1" "$work/dumped"
  python3 -c 'import struct, sys
data = open(sys.argv[1], "rb").read()
name = data.split(b"\0", 1)[0]
print(name.decode(), struct.unpack_from("<I", data, (len(name) + 4) // 4 * 4)[0])' "$work/link"
}
crc32_of() {
  python3 -c 'import sys, zlib; print(zlib.crc32(open(sys.argv[1], "rb").read()))' "$1"
}
for entry in Tarnwick_helper.dll:textprep/src tarnwick_cli.exe:tools \
             brivox_trel.exe:brivox_trel/windows; do
  file=${entry%%:*} sources=/tarnwick/${entry#*:}
  if "$objdump" -h "$files/$file" | grep -q ' \.debug_'; then
    faults+=("$file keeps debug sections")
  fi
  [[ -f $symbols/$file.debug ]] || continue
  link=$(debug_link "$files/$file")
  [[ $link == "$file.debug $(crc32_of "$symbols/$file.debug")" ]] ||
    faults+=("$file links \"$link\", not $file.debug with its CRC-32")
  grep -qaF "$sources" "$symbols/$file.debug" ||
    faults+=("$file.debug has no debug information of $sources")
done

# The notice names, under each binary, every archive its link took members
# from and every object file it loaded from outside the project, as the link
# map tells them, and the JSON library its code includes; under the DLL, the
# CMU dictionary's files its English pronunciations were made from; and it
# holds the licence texts of the four components.
notice=$files/THIRD_PARTY_NOTICES.txt
for entry in "Tarnwick_helper.dll:$win64" "tarnwick_cli.exe:$win64" "brivox_trel.exe:$win32"; do
  file=${entry%%:*} build=${entry#*:}
  map=$build/link_maps/$file.map
  named=$(awk -v file="$file" '$0 == file {on = 1; next} /^[^ ]/ {on = 0} on {print $1}' "$notice")
  used=$( { sed -n '1,/^Discarded input sections/s/^\([^ (]*\.a\)(.*/\1/p' "$map"
            sed -n '/^LOAD [^ ]*$/{/\.a$/!s/^LOAD //p}' "$map"; } | sort -u)
  count=0
  while read -r path; do
    path=$(cd "$build" && realpath "$path")
    [[ $path == "$root"/* || $path == "$build"/* ]] && continue
    count=$((count + 1))
    grep -qxF "$path" <<< "$named" ||
      faults+=("THIRD_PARTY_NOTICES.txt does not name $path under $file")
  done <<< "$used"
  [[ $count -gt 0 ]] || faults+=("$map names no library file from outside the project")
  grep -qx "nlohmann-json3" <<< "$named" ||
    faults+=("THIRD_PARTY_NOTICES.txt does not name the JSON library under $file")
  [[ $file == Tarnwick_helper.dll ]] || continue
  for data in cmudict-0.4.out cmu_lts_rules.scm; do
    grep -qx "/usr/share/festival/dicts/cmu/$data" <<< "$named" ||
      faults+=("THIRD_PARTY_NOTICES.txt does not name the CMU dictionary's $data under $file")
  done
done
for text in "GCC RUNTIME LIBRARY EXCEPTION" "Files: mingw-w64-libraries/winpthreads/*" \
            "Upstream-Name: nlohmann-json" "GNU GENERAL PUBLIC LICENSE" \
            "Centre for Speech Technology Research"; do
  grep -qF "$text" "$notice" || faults+=("THIRD_PARTY_NOTICES.txt lacks \"$text\"")
done

if [[ ${#faults[@]} -gt 0 ]]; then
  printf 'archive: %s\n' "${faults[@]}"
  exit 1
fi
echo "archive: $name.zip holds the expected files, stripped binaries linked to $name-symbols.zip," \
     "SHA256SUMS and the third-party notice"

binaries=("$files/Tarnwick_helper.dll" "$files/tarnwick_cli.exe" "$files/brivox_trel.exe")
bash "$root/tests/support/check_system_imports.sh" "$objdump" "${binaries[@]}"
bash "$root/tests/textprep_dll/check_exports.sh" "$files/Tarnwick_helper.dll" \
  "$root/tests/textprep_dll/expected_exports.txt" "$objdump" x86_64-w64-mingw32-c++filt

# Under wine64, in the prefix the build's DLL tests already made.
export TARNWICK_WINE_ROOT=$win64/tests/textprep_dll
wine_run=$root/tools/wine-run.sh
"$wine_run" "$win64/tests/textprep_dll/textprep_dll_tests.exe" --gtest_brief=1 \
  "$files/Tarnwick_helper.dll" >"$work/dll.log" 2>&1 || { cat "$work/dll.log"; exit 1; }
tail -n 1 "$work/dll.log"
bash "$root/tests/release/check_versions.sh" "$files" "$win64/tests/release/library_version.exe"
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
