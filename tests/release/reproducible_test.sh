#!/usr/bin/env bash
# Two releases of one source, made in different folders at different times,
# are the same bytes. The first is packaged by tools/release.sh from the test
# run's own Windows builds (the win64 and win32 presets, built earlier in the
# run); the second is made by tools/release.sh from scratch, in a copy of the
# tree in another folder, with its own builds (the release presets, minutes
# later). Both archives, the release's and the symbols', and their .sha256
# files must be byte-identical; on a difference compare_archives.py names each
# entry that differs and how (first differing byte, PE section, hex dump).
#
# Reusing the test run's builds keeps the comparison honest: the folders, the
# time and the configuration (tests and benchmarks on) all differ from the
# second run, which starts from nothing. The copy holds what git would give a
# clone of this tree, as the tree is now (changes not yet committed
# included); both runs take SOURCE_DATE_EPOCH from this tree's last commit.
#
# Usage: reproducible_test.sh WIN64_BUILD WIN32_BUILD
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
win64=$(realpath "$1")
win32=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
export SOURCE_DATE_EPOCH
name=tarnwick-$(bash "$root/tools/project_version.sh")-windows

bash "$root/tools/release.sh" --builds "$win64" "$win32" --output "$work/first" >/dev/null

# The tree's files as git sees them (tracked, and untracked but not ignored),
# those that exist.
mkdir "$work/copy"
git -C "$root" ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do
    [[ -e $root/$file ]] && printf '%s\0' "$file"
  done | tar -C "$root" --null -T - -cf - | tar -C "$work/copy" -xf -
start=$SECONDS
if ! bash "$work/copy/tools/release.sh" --output "$work/second" >"$work/second.log" 2>&1; then
  cat "$work/second.log"
  echo "reproducible: the release from scratch in $work/copy failed"
  exit 1
fi
echo "reproducible: the release from scratch took $((SECONDS - start)) s"

status=0
for file in "$name.zip" "$name.zip.sha256" "$name-symbols.zip" "$name-symbols.zip.sha256"; do
  if cmp -s "$work/first/$file" "$work/second/$file"; then
    echo "reproducible: $file is the same bytes"
  elif [[ $file == *.zip ]]; then
    python3 "$root/tests/release/compare_archives.py" "$work/first/$file" "$work/second/$file" ||
      status=1
  else
    echo "reproducible: $file differs"
    diff "$work/first/$file" "$work/second/$file" || status=1
  fi
done
exit $status
