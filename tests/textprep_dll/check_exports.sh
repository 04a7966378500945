#!/usr/bin/env bash
# Checks the tables of the built DLL:
#  - the exported names, demangled and without parameter lists, must be
#    exactly the expected list (one name a line, sorted; an overloaded
#    function appears once per overload);
#  - the DLL may import only from Windows system DLLs, so that clients need
#    nothing but the one file.
#
# Usage: check_exports.sh DLL EXPECTED [OBJDUMP [CXXFILT]]
set -euo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: $0 DLL EXPECTED [OBJDUMP [CXXFILT]]" >&2
  exit 2
fi
dll=$1
expected=$2
objdump=${3:-x86_64-w64-mingw32-objdump}
cxxfilt=${4:-x86_64-w64-mingw32-c++filt}

export LC_ALL=C

headers=$("$objdump" -p "$dll")

# The export names follow the "[Ordinal/Name Pointer] Table" heading as lines
# of the form "[   N] name", up to the first line of another form.
exported=$(printf '%s\n' "$headers" | awk '
  /^\[Ordinal\/Name Pointer\] Table/ { inside = 1; next }
  inside && /^[[:space:]]*\[[[:space:]]*[0-9]+\][[:space:]]/ {
    sub(/^[[:space:]]*\[[[:space:]]*[0-9]+\][[:space:]]+/, "")
    print
    next
  }
  inside { inside = 0 }
')

if [[ -z $exported ]]; then
  echo "no export table found in $dll" >&2
  exit 1
fi

# Demangle, then cut the parameter list (from the first "(") and anything
# after it and any ABI tag, leaving the qualified name.
actual=$(printf '%s\n' "$exported" | "$cxxfilt" |
  sed -e 's/(.*$//' -e 's/\[abi:[^]]*\]//g' -e 's/[[:space:]]*$//' | sort)
wanted=$(grep -v '^[[:space:]]*$' "$expected" | sort)

status=0
if [[ $actual != "$wanted" ]]; then
  echo "exported names differ from $expected (- expected, + exported):"
  diff -u <(printf '%s\n' "$wanted") <(printf '%s\n' "$actual") | tail -n +3 || true
  status=1
else
  echo "exports: $(printf '%s\n' "$actual" | wc -l) names as expected"
fi

# Imported DLLs: only those that come with Windows.
bash "$(dirname "${BASH_SOURCE[0]}")/../support/check_system_imports.sh" "$objdump" "$dll" || status=1

exit $status
