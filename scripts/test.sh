#!/usr/bin/env bash
# The whole test suite: packages, a build of every target with the tests, then ctest (the
# GUI and host tests get a virtual display).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BRAIDWELL_TEST_BUILD:-$root/build-test}"

"$root/scripts/build.sh" test "$build"

cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 600 -j 2
