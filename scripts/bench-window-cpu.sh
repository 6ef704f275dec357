#!/usr/bin/env bash
# What the Standalone app's open window costs in CPU, as a share of one core, measured from
# the process's own CPU time (/proc) over a span of seconds on a virtual display:
#   no audio device   the app alone, as on a machine without a sound card
#   JACK, silence     running on JACK (dummy driver) with nothing connected
#   JACK, playing     the built-in demo mix looped into its inputs
# A benchmark, not a test: it prints the figures and fails on nothing.
# Usage: scripts/bench-window-cpu.sh [BUILD_FOLDER] [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build-test}")
seconds=${2:-20}

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$seconds"
fi

app="$build/plugin/Braidwell_artefacts/Release/Standalone/QF Braidwell"
renderer="$build/tools/render/braidwell"
probe="$build/tests/app/braidwell_jack_probe"
source "$root/tests/app/jack_session.sh"

work=$(mktemp -d)
trap 'jack_session_stop; rm -rf "$work"' EXIT

# CPU seconds (user + system) the process has used so far.
cpu_seconds() { awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat"; }

# Lets the app settle, then prints its CPU use as a percentage of a core: the median of
# three spans, and all three, since other work on the machine moves a single reading.
measure() {
    sleep 3
    local shares=() before after
    for _ in 1 2 3; do
        before=$(cpu_seconds "$app_pid")
        sleep "$seconds"
        after=$(cpu_seconds "$app_pid")
        shares+=("$(python3 -c "print(($after - $before) * 100 / $seconds)")")
    done
    python3 -c "import sys; s = sorted(float(x) for x in sys.argv[1:]); print('%.2f %% of a core (spans of $seconds s: %s)' % (s[1], ', '.join('%.2f' % x for x in s)))" "${shares[@]}"
}

restart_app() {
    if [ -n "$app_pid" ]; then kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; fi
    rm -rf "$work/home" && mkdir -p "$work/home"
    [ "$1" = jack ] && app_settings "$work/home"
    app_start "$work/home" "$app"
}

"$renderer" demo "$work/demo.wav" > /dev/null

restart_app none
echo "no audio device: $(measure)"

jack_session_start "$work"
restart_app jack
echo "JACK, silence:   $(measure)"

"$probe" play "QF Braidwell" "$work/demo.wav" $((3 * seconds + 10)) > /dev/null &
player=$!
echo "JACK, playing:   $(measure)"
kill "$player" 2>/dev/null || true
