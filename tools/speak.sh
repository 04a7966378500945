#!/usr/bin/env bash
# Hear a text: installs what is missing, builds what it needs, and speaks the
# text through the real components into a WAV file: the library prepares,
# finishes and splits it, the speech loop of the Python kit sends the chunks
# to the real 32-bit host under Wine, and the speaking stand-in engine
# (espeak-ng's Russian voice, not the real engine's) speaks them; the chunks'
# pauses become silence. Arguments are passed on to tools/speak.py:
#   bash tools/speak.sh [--profile FILE]... [--rate N] [--pitch N] [--host x86_64] TEXT|- [OUT.wav]
set -euo pipefail
# The time of the command, from which speak.py counts the time to the first
# audio.
export TARNWICK_SPEAK_STARTED=${TARNWICK_SPEAK_STARTED:-$(date +%s.%N)}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/install-deps.sh" speak

# The library for Python (the tool's build folder, as tools/run.sh uses),
# the hosts, the engines and the relay that lets Python reach the host's
# pipes from Linux (the win64 and win32 build folders of the test command:
# only these targets are built there). The builds' output is shown only when
# one fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
build() {  # preset target...
  local preset=$1
  shift
  # A configured folder configures itself again when the build files change.
  (cd "$root" && { [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset"; } &&
    cmake --build "build/$preset" --target "$@") >"$log" 2>&1
}
if ! { build tool Tarnwick_helper &&
  build win64 host_relay brivox_trel speaking_engine &&
  build win32 brivox_trel speaking_engine; }; then
  cat "$log" >&2
  echo "speak: the build failed (output above)" >&2
  exit 1
fi

exec python3 "$root/tools/speak.py" "$@"
