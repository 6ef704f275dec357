#!/usr/bin/env bash
# Installs the packages, then configures and builds every target in the given folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1

"$root/scripts/install-deps.sh"

# Paths relative to the checkout, so clones share cached objects.
export CCACHE_BASEDIR="$root"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
cmake --build "$build"
