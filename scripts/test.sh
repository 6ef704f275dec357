#!/usr/bin/env bash
# The whole test suite: packages, a clean build of every target, then ctest (the GUI and
# host tests get a virtual display).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BRAIDWELL_TEST_BUILD:-$root/build-test}"

"$root/scripts/install-deps.sh"

# Paths relative to the checkout, so clones share cached objects.
export CCACHE_BASEDIR="$root"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
cmake --build "$build"

cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 600 -j 2
