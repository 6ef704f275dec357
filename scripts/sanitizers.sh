#!/usr/bin/env bash
# Sanitizer runs, each in its own build folder with only the suites it runs:
#   address  the suites labelled "unit" (all but those that need the plug-in bundles)
#            under AddressSanitizer and UndefinedBehaviorSanitizer
#   thread   the tests labelled "stress" (the threaded stress test, and the CLAP window
#            beside a host's audio thread) under ThreadSanitizer
# Any sanitizer report fails the run. Usage: scripts/sanitizers.sh [address|thread]...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
suppressions="$root/scripts/sanitizers"
runs=("$@")
[ ${#runs[@]} -eq 0 ] && runs=(address thread)

# preset, build folder, ctest label: builds that label's suites, then runs them.
run_label() {
    "$root/scripts/build.sh" "$1" "$2" "braidwell_tests_$3"
    (cd "$2" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest -L "^$3\$" --output-on-failure --timeout 900 -j 2)
}

address() {
    ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1" \
    LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$suppressions/ubsan.supp" \
        run_label asan "${BRAIDWELL_ASAN_BUILD:-$root/build-asan}" unit
}

thread() {
    TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$suppressions/tsan.supp" \
        run_label tsan "${BRAIDWELL_TSAN_BUILD:-$root/build-tsan}" stress
}

for run in "${runs[@]}"; do
    case "$run" in
        address|thread) "$run" ;;
        *) echo "unknown sanitizer run '$run' (address or thread)" >&2; exit 2 ;;
    esac
done
