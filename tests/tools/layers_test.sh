#!/usr/bin/env bash
# The check of the includes' direction between the library's folders: the
# tree passes it, and a copy with one include planted that runs up, or one
# that names no folder, fails it with the file, the line and the include.
#
# Usage: layers_test.sh PYTHON CHECK PROJECT_ROOT
set -u
python=$1 check=$2 root=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# expect NAME STATUS LINE COMMAND...: the command exits with STATUS and, if
# LINE is not empty, prints LINE as one line of its output.
expect() {
  local name=$1 status=$2 line=$3 output actual
  shift 3
  output=$("$@" 2>&1)
  actual=$?
  if [ "$actual" -ne "$status" ] || { [ -n "$line" ] && ! grep -qxF -- "$line" <<<"$output"; }; then
    printf 'FAILED: %s (status %s, wanted %s and "%s")\n%s\n' \
      "$name" "$actual" "$status" "$line" "$output"
    failed=1
  fi
}

expect "the tree" 0 "" "$python" "$check" "$root"

# plant FILE LINE TEXT: a copy of the tree whose FILE (under textprep/src)
# holds TEXT as its line LINE.
plant() {
  rm -rf "$scratch/textprep"
  mkdir -p "$scratch/textprep"
  cp -r "$root/textprep/src" "$root/textprep/include" "$scratch/textprep/"
  sed -i "$2i $3" "$scratch/textprep/src/$1"
}

plant profile/working_profile.h 24 '#include "stages/stages.h"'
expect "an include that runs up" 1 \
  "lint: textprep/src/profile/working_profile.h:24: includes stages/stages.h, which is above profile" \
  "$python" "$check" "$scratch"

plant profile/working_profile.h 24 '#include "entry_index.h"'
expect "a bare name" 1 \
  "lint: textprep/src/profile/working_profile.h:24: includes entry_index.h, which names no folder" \
  "$python" "$check" "$scratch"

plant text/notation.cpp 2 '#include "tarnwick_helper_version.h"'
expect "a public header by its bare name" 0 "" "$python" "$check" "$scratch"

[ $failed -eq 0 ] && echo "layers: the tree passes, and planted includes fail with their place"
exit $failed
