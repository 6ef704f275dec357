#!/usr/bin/env bash
# What the offline renderer costs as files get longer: peak memory (max RSS) for a 1-second
# and a 10-minute stereo 48 kHz float file, and its whole CPU time (user + system) against
# the processor's own time for the same audio. Prints the figures and whether they meet
# the targets (10 min at most 1.25 x the 1 s memory + 8 MB; whole CPU at most 1.3 x the
# processor's; a default render, loudness and true peak of input and output measured, at
# most 1.3 x the CPU time of one with --no-loudness), with and without the loudness
# measurement; a benchmark, not a
# test, so it fails on nothing. Needs ffmpeg to loop the demo mix to length.
# Usage: scripts/bench-render.sh [BUILD_FOLDER] [OTHER_BRAIDWELL_BINARY_TO_COMPARE]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build-test}")
other=${2:-}
renderer="$build/tools/render/braidwell"
engine_time="$build/bench/braidwell_render_engine_time"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every band compressing and audible, as in the renderer's tests.
settings=(thr1=-30 thr2=-32 thr3=-34 thr4=-36 thr5=-38 lvl1=0 lvl2=2 lvl3=-3 lvl4=0 lvl5=1 link=Free ratio=6 dry=-10)
set_args=()
for s in "${settings[@]}"; do set_args+=(--set "$s"); done

# The demo mix, looped to length, as 32-bit float.
"$renderer" demo "$work/demo.wav" >/dev/null
make_input() { # seconds name
    ffmpeg -hide_banner -loglevel error -stream_loop -1 -i "$work/demo.wav" -t "$1" -c:a pcm_f32le -y "$work/$2"
}
make_input 1 one-second.wav
make_input 60 one-minute.wav
make_input 600 ten-minutes.wav

# Runs a command and prints "max-RSS-in-MB CPU-seconds wall-seconds" for it alone (GNU
# time, which measures the child itself rather than whatever forked it).
measure() {
    /usr/bin/time -f "%M %U %S %e" -o "$work/time.txt" "$@" >/dev/null
    awk '{ printf "%.1f %.3f %.3f\n", $1 / 1024.0, $2 + $3, $4 }' "$work/time.txt"
}

report() { # key label binary [extra options]
    local label_key=$1 label=$2 binary=$3
    shift 3
    echo "== $label: $binary $*"
    local rss_one rss_ten cpu_ten cpu_min rss_min
    read -r rss_one _ < <(measure "$binary" render "$work/one-second.wav" "$work/out.wav" "${set_args[@]}" "$@")
    read -r rss_min cpu_min wall_min < <(measure "$binary" render "$work/one-minute.wav" "$work/out.wav" "${set_args[@]}" "$@")
    read -r rss_ten cpu_ten wall_ten < <(measure "$binary" render "$work/ten-minutes.wav" "$work/out.wav" "${set_args[@]}" "$@")
    local engine_ten
    engine_ten=$("$engine_time" "$work/ten-minutes.wav" 512 "${settings[@]}")
    python3 - "$rss_one" "$rss_min" "$rss_ten" "$cpu_ten" "$engine_ten" "$cpu_min" <<'PY'
import sys
one, minute, ten, cpu, engine, cpu_min = map(float, sys.argv[1:])
limit = 1.25 * one + 8.0
print("peak memory   1 s: %7.1f MB   60 s: %7.1f MB   10 min: %7.1f MB   (target for 10 min: <= %.1f MB: %s)"
      % (one, minute, ten, limit, "met" if ten <= limit else "missed"))
print("CPU, 10 min   whole process: %.2f s   processor alone: %.2f s   ratio %.2f   (target <= 1.3: %s)"
      % (cpu, engine, cpu / engine, "met" if cpu / engine <= 1.3 else "missed"))
print("CPU, 60 s     whole process: %.2f s" % cpu_min)
PY
    echo "$cpu_min $cpu_ten $wall_min $wall_ten" > "$work/cpu-$label_key"
}

# The streaming itself, and what loudness and true peak of input and output add to it.
report default "this build" "$renderer"
report quiet "this build, without loudness" "$renderer" --no-loudness
python3 - "$(cat "$work/cpu-default")" "$(cat "$work/cpu-quiet")" <<'PY'
import sys
default = [float(x) for x in sys.argv[1].split()]
quiet = [float(x) for x in sys.argv[2].split()]
# CPU time, not the wall clock: a batch keeps every core busy, so that is what it pays.
for label, i in (("60 s", 0), ("10 min", 1)):
    print("loudness, %-6s CPU:  default %.2f s / --no-loudness %.2f s = %.2f   (target <= 1.3: %s)"
          % (label, default[i], quiet[i], default[i] / quiet[i], "met" if default[i] / quiet[i] <= 1.3 else "missed"))
PY
if [ -n "$other" ]; then
    report other "compared with" "$other"
    report other-quiet "compared with, without loudness" "$other" --no-loudness
fi
