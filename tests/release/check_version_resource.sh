#!/usr/bin/env bash
# Reads the version resource back from built Windows files and checks that
# each tells the expected version (fixed and string forms), its own file name
# and the right file type, with a description.
#
# Usage: check_version_resource.sh WINDRES VERSION FILE...
set -euo pipefail

if [[ $# -lt 3 ]]; then
  echo "usage: $0 WINDRES VERSION FILE..." >&2
  exit 2
fi
windres=$1
version=$2
shift 2
IFS=. read -r major minor patch <<< "$version"
fixed="$major, $minor, $patch, 0"

status=0
for file in "$@"; do
  name=$(basename "$file")
  case ${name,,} in
    *.dll) type=0x2 ;;
    *.exe) type=0x1 ;;
    *) echo "$name: neither a .dll nor an .exe" >&2; exit 2 ;;
  esac
  if ! rc=$("$windres" -i "$file" -O rc 2>&1); then
    echo "$name: resources unreadable: $rc"
    status=1
    continue
  fi
  # One "KEY value" line per entry, from lines like ` FILEVERSION 0, 1, 0, 0`
  # and `VALUE "ProductVersion", "0.1.0"`.
  entries=$(printf '%s\n' "$rc" | sed -n \
    -e 's/^[[:space:]]*\(FILEVERSION\|PRODUCTVERSION\|FILETYPE\) \(.*\)$/\1 \2/p' \
    -e 's/^[[:space:]]*VALUE "\([A-Za-z]*\)", "\(.*\)"$/\1 \2/p')
  value() { printf '%s\n' "$entries" | sed -n "s/^$1 //p"; }
  faults=()
  check() {  # KEY WANTED
    local got
    got=$(value "$1")
    [[ $got == "$2" ]] || faults+=("$1 is \"$got\", not \"$2\"")
  }
  check FILEVERSION "$fixed"
  check PRODUCTVERSION "$fixed"
  check FILETYPE "$type"
  check ProductVersion "$version"
  check FileVersion "$version"
  check OriginalFilename "$name"
  check ProductName Tarnwick
  [[ -n $(value FileDescription) ]] || faults+=("no FileDescription")
  if [[ ${#faults[@]} -gt 0 ]]; then
    echo "$name: version resource:"
    printf '  %s\n' "${faults[@]}"
    status=1
  else
    echo "$name: version $version ($(value FileDescription))"
  fi
done
exit $status
