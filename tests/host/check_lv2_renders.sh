#!/usr/bin/env bash
# Two LV2 hosts from Debian render a file through the built bundle with settings given on
# their command lines, as users type them: lilv's lv2apply (-c SYMBOL VALUE) and ffmpeg's
# lv2 filter (c=SYMBOL=VALUE|...). Each output must equal `braidwell render --set` with the
# same values within 1e-5 of its peak.
set -euo pipefail
bundle=$1
uri=$2
renderer=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/lv2_folder.sh"
LV2_PATH=$(lv2_folder "$bundle" "$work")
export LV2_PATH

# Half a minute's worth of work for the hosts is not needed: three seconds of a loud tone
# over noise, different in each channel, at 48 kHz.
ffmpeg -v error -y -f lavfi -i "sine=frequency=110:duration=3,volume=0.6" -f lavfi -i "anoisesrc=d=3:a=0.25:seed=7" \
    -filter_complex "[0][1]amerge=inputs=2,pan=stereo|c0=c0+c1|c1=0.5*c0-c1" -ar 48000 -c:a pcm_f32le "$work/in.wav"

compare() { # reference, candidate, what
    ffmpeg -v error -y -i "$1" -f f32le -acodec pcm_f32le "$work/a.raw"
    ffmpeg -v error -y -i "$2" -f f32le -acodec pcm_f32le "$work/b.raw"
    python3 - "$work/a.raw" "$work/b.raw" "$3" <<'PY'
import array, sys
a, b = array.array('f'), array.array('f')
a.frombytes(open(sys.argv[1], 'rb').read()); b.frombytes(open(sys.argv[2], 'rb').read())
if len(a) != len(b) or not a:
    sys.exit(f"{sys.argv[3]}: {len(b)} samples, expected {len(a)}")
peak = max(abs(x) for x in a)
worst = max(abs(x - y) for x, y in zip(a, b))
print(f"{sys.argv[3]}: largest difference {worst / peak:.2e} of the peak")
if not worst <= 1e-5 * peak:
    sys.exit(f"{sys.argv[3]}: differs from the renderer")
PY
}

# Two thresholds, three levels, a crossover, the ratio and two switches.
settings=(thr1=-24 thr3=-30 lvl1=0 lvl2=3 lvl3=-4.5 xo2=1000 ratio=6 link=0 byp4=1)
sets=(); controls=(); filter=""
for s in "${settings[@]}"; do
    sets+=(--set "$s"); controls+=(-c "${s%%=*}" "${s#*=}"); filter+="${filter:+|}$s"
done
"$renderer" render "$work/in.wav" "$work/rendered.wav" "${sets[@]}" --no-loudness >/dev/null

# The settings must change the sound, or the comparison proves nothing.
"$renderer" render "$work/in.wav" "$work/defaults.wav" --no-loudness >/dev/null
if compare "$work/rendered.wav" "$work/defaults.wav" "defaults" >/dev/null 2>&1; then
    echo "the settings do not change the render"; exit 1
fi

lv2apply -i "$work/in.wav" -o "$work/lv2apply.wav" "${controls[@]}" "$uri"
compare "$work/rendered.wav" "$work/lv2apply.wav" "lv2apply"

ffmpeg -v error -y -i "$work/in.wav" -af "lv2=p=${uri//:/\\\\:}:c=$filter" -c:a pcm_f32le "$work/ffmpeg.wav"
compare "$work/rendered.wav" "$work/ffmpeg.wav" "ffmpeg lv2"
