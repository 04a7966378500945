#!/usr/bin/env bash
# Prints the project's version from its one source, python/tarnwick/_version.py
# (which CMake and the Python package read too).
set -euo pipefail
file=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/python/tarnwick/_version.py
version=$(sed -n 's/^__version__ = "\([0-9]*\.[0-9]*\.[0-9]*\)"$/\1/p' "$file")
if [[ ! $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
  echo "$file: no single line __version__ = \"MAJOR.MINOR.PATCH\"" >&2
  exit 1
fi
echo "$version"
