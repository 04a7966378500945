#!/usr/bin/env bash
# Checks that Windows files import only from DLLs that come with Windows, so
# that a user needs nothing but the files themselves.
#
# Usage: check_system_imports.sh OBJDUMP FILE...
set -euo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: $0 OBJDUMP FILE..." >&2
  exit 2
fi
objdump=$1
shift

status=0
for file in "$@"; do
  name=$(basename "$file")
  if ! headers=$("$objdump" -p "$file" 2>&1); then
    echo "$name: unreadable: $headers"
    status=1
    continue
  fi
  imports=$(printf '%s\n' "$headers" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' |
    sed 's/[[:space:]]*$//')
  bad=()
  while IFS= read -r dll; do
    [[ -z $dll ]] && continue
    case ${dll,,} in
      kernel32.dll | msvcrt.dll | ucrtbase.dll | user32.dll | advapi32.dll | ntdll.dll | \
        ws2_32.dll | shell32.dll | ole32.dll | oleaut32.dll | bcrypt.dll | \
        api-ms-win-*.dll)
        ;;
      *)
        bad+=("$dll")
        ;;
    esac
  done <<< "$imports"
  if [[ ${#bad[@]} -gt 0 ]]; then
    echo "$name imports from non-system DLLs: ${bad[*]}"
    echo "all imports: $(printf '%s ' $imports)"
    status=1
  else
    echo "$name imports: $(printf '%s ' $imports)(system DLLs only)"
  fi
done
exit $status
