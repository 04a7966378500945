#!/usr/bin/env bash
# The release's helper scripts on small fixtures whose answers are known:
# reproducible_zip.py writes the same bytes whatever the files' times and
# modes; compare_archives.py finds nothing between those, and names the
# entry, the first differing byte, its PE section and both regions when one
# byte of a Windows program differs; third_party_notices.py refuses a link
# map that names a library no Debian package owns, and an object whose
# source was generated from a file no package owns.
#
# Usage: release_tools_test.sh PE_PROGRAM
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export SOURCE_DATE_EPOCH=1700000000
zip_folder() { python3 "$root/tools/reproducible_zip.py" "$@"; }
compare() { python3 "$root/tests/release/compare_archives.py" "$@"; }
failures=0
fail() {
  echo "FAILED: $1"
  failures=$((failures + 1))
}

mkdir -p one/release/docs
cp "$program" one/release/program.exe
printf 'notes\n' > one/release/docs/notes.txt
cp -r one two
touch -d '2001-02-03 04:05:06' two/release/docs/notes.txt
chmod 0755 two/release/docs/notes.txt
zip_folder one.zip one/release
zip_folder two.zip two/release
cmp -s one.zip two.zip || fail "other times and modes of the files change the archive"
compare one.zip two.zip > same.log ||
  fail "compare_archives.py finds a difference in the same bytes: $(cat same.log)"

# One byte in the middle of the program's .text section, and another time.
text=$(x86_64-w64-mingw32-objdump -h "$program" | awk '$2 == ".text" {print $3, $6}')
read -r size offset <<< "$text"
changed=$((16#$offset + 16#$size / 2))
python3 -c 'import sys
data = bytearray(open(sys.argv[1], "rb").read()); data[int(sys.argv[2])] ^= 0xFF
open(sys.argv[1], "wb").write(data)' two/release/program.exe "$changed"
SOURCE_DATE_EPOCH=1800000000 zip_folder changed.zip two/release
status=0
compare one.zip changed.zip > changed.log || status=$?
length=$(stat -c %s "$program")
wanted_lines=(
  "release/program.exe: contents differ ($length and $length bytes), first at byte $changed, in the PE section .text"
  "date_time (2023, 11, 14, 22, 13, 20) and (2027, 1, 15, 8, 0, 0) in release/docs/notes.txt and 1 more")
for wanted in "${wanted_lines[@]}"; do
  grep -qxF "$wanted" changed.log || fail "compare_archives.py does not say: $wanted"
done
[[ $(grep -c "^    $(printf '%08x' $((changed / 16 * 16)))  " changed.log) -eq 2 ]] ||
  fail "compare_archives.py does not dump the changed region of both files"
[[ $status -eq 1 ]] || fail "compare_archives.py exits $status on a difference, not 1"
[[ $failures -eq 0 ]] || cat changed.log

# A link map that names a library outside the project that no package owns.
mkdir -p source build/link_maps elsewhere
touch elsewhere/libstray.a
printf '%s\n' "Archive member included to satisfy reference by file (symbol)" "" \
  "$work/elsewhere/libstray.a(stray.o)" "                              main.obj (stray)" "" \
  "Discarded input sections" > build/link_maps/program.exe.map
status=0
python3 "$root/tools/third_party_notices.py" "$work/source" notice.txt "program.exe=$work/build" \
  2> notice.log || status=$?
wanted="third_party_notices.py: no Debian package owns $work/elsewhere/libstray.a: its licence"
wanted+=" cannot be named"
[[ $status -ne 0 && $(cat notice.log) == "$wanted" && ! -e notice.txt ]] ||
  fail "third_party_notices.py (status $status) says \"$(cat notice.log)\", not \"$wanted\""

# An object compiled from a source that a build step wrote from a file no
# package owns: ninja's build graph names the file.
mkdir -p generated/link_maps
cat > generated/build.ninja <<NINJA
rule generate
  command = cp \$in \$out
rule compile
  command = cp \$in \$out && printf '%s:\\n' \$out > \$out.d
  depfile = \$out.d
  deps = gcc
build table.cpp: generate $work/elsewhere/table.txt
build table.o: compile table.cpp
NINJA
printf 'data\n' > elsewhere/table.txt
ninja -C generated table.o >/dev/null
printf '%s\n' "Archive member included to satisfy reference by file (symbol)" "" \
  "Discarded input sections" "" "LOAD table.o" > generated/link_maps/program.exe.map
status=0
python3 "$root/tools/third_party_notices.py" "$work/source" notice.txt \
  "program.exe=$work/generated" 2> notice.log || status=$?
wanted="third_party_notices.py: no Debian package owns $work/elsewhere/table.txt: its licence"
wanted+=" cannot be named"
[[ $status -ne 0 && $(cat notice.log) == "$wanted" && ! -e notice.txt ]] ||
  fail "third_party_notices.py (status $status) says \"$(cat notice.log)\", not \"$wanted\""

[[ $failures -eq 0 ]] && echo "release tools: all checks passed"
exit $((failures != 0))
