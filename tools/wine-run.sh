#!/usr/bin/env bash
# Runs a Windows x86_64 program under wine64 with a prefix of its own in the
# build folder (the first start of a prefix takes a few seconds).
set -euo pipefail
prefix_root=${TARNWICK_WINE_ROOT:-$(pwd)}
export WINEPREFIX=${WINEPREFIX:-$prefix_root/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
mkdir -p "$WINEPREFIX"
exec /usr/lib/wine/wine64 "$@"
