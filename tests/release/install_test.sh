#!/usr/bin/env bash
# Installs a build into a fresh prefix and uses it as a client would: the
# expected files are there (the library under its versioned names, the
# headers, the default profile, the package configuration, the pkg-config
# file, the tool and the schema when the build has them); a consumer project
# configured against the prefix with find_package(tarnwick), and the same
# program built with the flags pkg-config gives, both build and pass.
#
# Usage: install_test.sh BUILD_DIR SOURCE_DIR VERSION LIBDIR C_COMPILER
#                        [C_FLAGS [LINKER_FLAGS]]
# C_FLAGS and LINKER_FLAGS are the build's own (a sanitizer build's library
# needs its runtime in the consumer too).
set -euo pipefail

if [[ $# -lt 5 ]]; then
  echo "usage: $0 BUILD_DIR SOURCE_DIR VERSION LIBDIR C_COMPILER [C_FLAGS [LINKER_FLAGS]]" >&2
  exit 2
fi
build=$1 source=$2 version=$3 libdir=$4 cc=$5 cflags=${6:-} ldflags=${7:-}
IFS=. read -r major minor _ <<< "$version"
abi=$major.$minor
[[ $major -eq 0 ]] || abi=$major

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null

faults=()
expect_file() { [[ -f $prefix/$1 ]] || faults+=("missing $1"); }
expect_file include/tarnwick_helper.h
expect_file include/tarnwick_helper_version.h
expect_file share/tarnwick/default_profile.json
expect_file "$libdir/cmake/tarnwick/tarnwick-config.cmake"
expect_file "$libdir/cmake/tarnwick/tarnwick-config-version.cmake"
expect_file "$libdir/pkgconfig/tarnwick_helper.pc"
[[ ! -f $build/tools/tarnwick_cli ]] || expect_file bin/tarnwick_cli
for schema in "$source"/textprep/include/*.json; do
  [[ -e $schema ]] && expect_file "share/tarnwick/$(basename "$schema")"
done

# libTarnwick_helper.so -> .so.ABI -> .so.VERSION, whose SONAME is .so.ABI.
lib=$prefix/$libdir/libTarnwick_helper.so
[[ $(readlink "$lib" || true) == libTarnwick_helper.so.$abi ]] ||
  faults+=("libTarnwick_helper.so does not link to libTarnwick_helper.so.$abi")
[[ $(readlink "$lib.$abi" || true) == libTarnwick_helper.so.$version ]] ||
  faults+=("libTarnwick_helper.so.$abi does not link to libTarnwick_helper.so.$version")
soname=$(objdump -p "$lib.$version" 2>/dev/null | sed -n 's/^[[:space:]]*SONAME[[:space:]]*//p')
[[ $soname == libTarnwick_helper.so.$abi ]] ||
  faults+=("SONAME is \"$soname\", not libTarnwick_helper.so.$abi")

if [[ ${#faults[@]} -gt 0 ]]; then
  printf 'installed tree: %s\n' "${faults[@]}"
  exit 1
fi
echo "installed tree: as expected (library $version, SONAME $soname)"

# The consumer through the package configuration. Nothing but the prefix is
# searched, so the build tree cannot stand in for it.
consumer=$source/tests/release/consumer
cmake -S "$consumer" -B "$work/consumer" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="$cflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  >"$work/configure.log" || { cat "$work/configure.log"; exit 1; }
grep 'tarnwick ' "$work/configure.log" | sed 's/^-- /find_package: /'
cmake --build "$work/consumer" >/dev/null
"$work/consumer/consumer"

# The same program through pkg-config.
export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
pc_version=$(pkg-config --modversion tarnwick_helper)
if [[ $pc_version != "$version" ]]; then
  echo "pkg-config: version $pc_version, not $version"
  exit 1
fi
# shellcheck disable=SC2046,SC2086  # the flags are words
"$cc" $cflags "$consumer/consumer.c" -DTARNWICK_PACKAGE_VERSION="\"$version\"" \
  $(pkg-config --cflags --libs tarnwick_helper) $ldflags -o "$work/pc_consumer"
echo -n "pkg-config: "
LD_LIBRARY_PATH=$prefix/$libdir "$work/pc_consumer"
