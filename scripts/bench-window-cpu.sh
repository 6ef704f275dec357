#!/usr/bin/env bash
# What the Standalone app's open window costs in CPU, as a share of one core, measured from
# the process's own CPU time (/proc) over a span of seconds on a virtual display, with the
# part of it that the window's threads (message and timer) use:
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
source "$root/tests/app/app_window.sh"

work=$(mktemp -d)
trap 'jack_session_stop; rm -rf "$work"' EXIT

# CPU seconds (user + system) the process has used so far, and those of the threads that
# serve the window: the message thread (the process's first) and JUCE's timer thread. The
# rest are the audio device's.
cpu_seconds() {
    local hz total=0 window=0 t
    hz=$(getconf CLK_TCK)
    for t in /proc/"$1"/task/*; do
        read -r ticks < <(awk '{ print $14 + $15 }' "$t/stat") || continue
        total=$((total + ticks))
        if [ "${t##*/}" = "$1" ] || [ "$(cat "$t/comm")" = "JUCE Timer" ]; then window=$((window + ticks)); fi
    done
    echo "$total $window $hz"
}

# Lets the app settle, then prints its CPU use as a percentage of a core: the median of
# three spans, and all three, since other work on the machine moves a single reading;
# then the window's threads' share of the median span.
measure() {
    sleep 3
    local spans=() before after
    for _ in 1 2 3; do
        before=$(cpu_seconds "$app_pid")
        sleep "$seconds"
        after=$(cpu_seconds "$app_pid")
        spans+=("$before $after")
    done
    python3 - "$seconds" "${spans[@]}" <<'PY'
import sys
seconds = float(sys.argv[1])
spans = []
for span in sys.argv[2:]:
    t0, w0, hz, t1, w1, _ = (float(x) for x in span.split())
    spans.append(((t1 - t0) * 100 / hz / seconds, (w1 - w0) * 100 / hz / seconds))
spans.sort()
print('%.2f %% of a core (spans of %g s: %s), of which the window\'s threads %.2f %%'
      % (spans[1][0], seconds, ', '.join('%.2f' % s[0] for s in spans), spans[1][1]))
PY
}

restart_app() {
    if [ -n "$app_pid" ]; then kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; fi
    rm -rf "$work/home" && mkdir -p "$work/home"
    [ "$1" = jack ] && app_settings "$work/home"
    app_start "$work/home" "$app"
    wait_for_window "$app_pid" 946 752 > /dev/null
}

"$renderer" demo "$work/demo.wav" > /dev/null

restart_app none
echo "no audio device: $(measure)"

jack_session_start "$work"
restart_app jack
echo "JACK, silence:   $(measure)"

"$probe" play "QF Braidwell" "$work/demo.wav" $((3 * seconds + 10)) > "$work/player.log" &
player=$!
until grep -q '^connected$' "$work/player.log"; do
    kill -0 "$player" 2>/dev/null || { echo "the player could not connect:"; cat "$work/player.log"; exit 1; }
    sleep 0.1
done
echo "JACK, playing:   $(measure)"
kill "$player" 2>/dev/null || true
