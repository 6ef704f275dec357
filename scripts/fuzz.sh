#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer
# on, every library instrumented for coverage) and runs each for a fixed number of
# inputs from the seed corpus. A finding fails the run and is left in the build folder
# as crash-*; copy it into fuzz/corpus/ once fixed, so the ordinary suite replays it.
# Usage: scripts/fuzz.sh [runs per fuzzer]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-${BRAIDWELL_FUZZ_RUNS:-20000}}
build="${BRAIDWELL_FUZZ_BUILD:-$root/build-fuzz}"

"$root/scripts/build.sh" fuzz "$build" braidwell_fuzz_saved_state braidwell_fuzz_render_arguments

fuzz() {
    local name=$1 corpus=$2 dictionary=$3
    # Findings go to the build folder; new inputs to a scratch copy, never the sources.
    local scratch="$build/corpus-$corpus"
    rm -rf "$scratch" && mkdir -p "$scratch"
    echo "== $name: $runs inputs"
    (cd "$build" && UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" ASAN_OPTIONS="detect_leaks=1" \
        "$build/fuzz/$name" -runs="$runs" -seed=1 -max_len=4096 -timeout=10 -print_final_stats=1 \
        -dict="$root/fuzz/$dictionary" "$scratch" "$root/fuzz/corpus/$corpus")
}

# Both at once, one a core; each one's output follows in turn.
source "$root/scripts/side-by-side.sh"
side_by_side "$build/fuzz-logs" \
    "fuzz braidwell_fuzz_saved_state saved_state saved_state.dict" \
    "fuzz braidwell_fuzz_render_arguments render_arguments render_arguments.dict"
