#!/usr/bin/env bash
# The engine on 64-bit ARM: cross-compiles the dsp library and its tests with Debian's
# aarch64 toolchain, GoogleTest included (from Debian's source, inside the build folder),
# and runs them under qemu-user. Among them are the engine-versus-reference table and the
# fixed render that must match the committed x86-64 one.
# Usage: scripts/test-aarch64.sh [build folder, default build-aarch64]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${1:-$root/build-aarch64}"
toolchain="$root/cmake/aarch64-linux-gnu.cmake"
start=$SECONDS

"$root/scripts/install-deps.sh"

export CCACHE_BASEDIR="$root"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

gtest="$build/googletest-install"
if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$build/googletest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest" "${launcher[@]}" >/dev/null
    cmake --build "$build/googletest"
    cmake --install "$build/googletest" >/dev/null
fi

cmake -S "$root" -B "$build/braidwell" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DBRAIDWELL_PLUGIN=OFF -DBRAIDWELL_BENCHMARKS=OFF -DGTest_DIR="$gtest/lib/cmake/GTest" "${launcher[@]}" >/dev/null
# ARM has a single build of the engine's per-sample work, so the portable suite would
# only repeat this one.
cmake --build "$build/braidwell" --target braidwell_dsp_tests

suite=$(find "$build/braidwell/tests" -type f -name braidwell_dsp_tests -perm -u+x | head -n 1)
readelf -h "$suite" | grep -q AArch64 || { echo "not an aarch64 binary: $suite" >&2; exit 1; }
# In two halves at once, one a core (qemu runs one thread); each half's output in turn.
source "$root/scripts/side-by-side.sh"
half() { GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=$1 qemu-aarch64 -L /usr/aarch64-linux-gnu "$suite" --gtest_brief=1; }
side_by_side "$build/test-logs" "half 0" "half 1" || { echo "aarch64 engine tests failed" >&2; exit 1; }
echo "aarch64 engine tests passed in $((SECONDS - start)) s"
