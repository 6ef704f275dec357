#!/usr/bin/env bash
# Runs each test of a GoogleTest binary alone, on a fresh X server of its own with no
# window manager: nothing is interned there but the predefined atoms, and nothing one
# test's window leaves behind reaches the next.
# Usage: on_bare_displays.sh TEST_BINARY
set -euo pipefail
binary=$1
mapfile -t tests < <("$binary" --gtest_list_tests | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
[ ${#tests[@]} -gt 0 ] || { echo "no tests in $binary"; exit 1; }
failed=0
for test in "${tests[@]}"; do
    if ! xvfb-run -a -s "-screen 0 1280x1024x24" "$binary" --gtest_filter="$test"; then
        echo "FAILED (or the process ended): $test"
        failed=1
    fi
done
exit $failed
