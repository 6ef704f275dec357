#!/usr/bin/env bash
# Sanitizer runs, each in its own build folder with only the targets it needs:
#   address  every unit test suite (all but the host and app suites, which need the
#            plug-in bundles) under AddressSanitizer and UndefinedBehaviorSanitizer
#   thread   the threaded stress test under ThreadSanitizer
# Any sanitizer report fails the run. Usage: scripts/sanitizers.sh [address|thread]...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
suppressions="$root/scripts/sanitizers"
runs=("$@")
[ ${#runs[@]} -eq 0 ] && runs=(address thread)

export CCACHE_BASEDIR="$root"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

# -O1 with line tables: quick to build, and every report names file and line.
configure() {
    cmake -S "$root" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
        -DBRAIDWELL_SANITIZE="$2" -DBRAIDWELL_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
}

on_display() { xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; }

run_suites() {
    local build=$1; shift
    for suite in "$@"; do
        echo "== $suite"
        on_display "$(find "$build/tests" -type f -name "$suite" -perm -u+x | head -n 1)" --gtest_brief=1
    done
}

address() {
    local build="${BRAIDWELL_ASAN_BUILD:-$root/build-asan}"
    configure "$build" "address;undefined"
    mapfile -t suites < <(cmake --build "$build" --target help | grep -o 'braidwell_[a-z_]*_tests' | sort -u | grep -v -x braidwell_host_tests)
    cmake --build "$build" --target braidwell "${suites[@]}"
    ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1" \
    LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$suppressions/ubsan.supp" \
        run_suites "$build" "${suites[@]}"
}

thread() {
    local build="${BRAIDWELL_TSAN_BUILD:-$root/build-tsan}"
    configure "$build" "thread"
    cmake --build "$build" --target braidwell_stress_tests
    TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$suppressions/tsan.supp" \
        run_suites "$build" braidwell_stress_tests
}

for run in "${runs[@]}"; do
    case "$run" in
        address|thread) "$run" ;;
        *) echo "unknown sanitizer run '$run' (address or thread)" >&2; exit 2 ;;
    esac
done
