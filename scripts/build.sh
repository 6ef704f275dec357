#!/usr/bin/env bash
# Installs the packages, configures BUILD_FOLDER from a preset in CMakePresets.json and
# builds the given targets (everything the preset configures when none are given).
# Usage: scripts/build.sh PRESET BUILD_FOLDER [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=$1
build=$2
shift 2

"$root/scripts/install-deps.sh"

# Paths relative to the checkout, so clones share cached objects.
export CCACHE_BASEDIR="$root"
# Sources built with precompiled headers stay cacheable.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
cmake -S "$root" -B "$build" --preset "$preset" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" "${targets[@]}"
