#!/usr/bin/env bash
# Ardour 7 (or 8) headless: a session with a stereo track playing a known WAV through the
# built LV2 as an insert, a few settings of the first release and of the next one set
# through the insert's controls. Its export must equal `braidwell render --set` with the same
# settings sample for sample (Ardour passes the floats straight), and the saved session,
# loaded again, must give back every setting, and every other control at its default.
set -euo pipefail
bundle=$1
uri=$2
renderer=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/ardour.sh"
source "$(dirname "$0")/compare_audio.sh"
ardour_setup "$work" "$bundle"

audio_fixture "$work/in.wav"

# Choices by index, as an LV2 host sets them; the renderer takes the same numbers.
settings=(thr1=-24 thr3=-30 lvl2=3 lvl3=-4.5 xo2=1000 ratio=6 link=0 byp4=1
    stereo=2 focus5=2 ratiolink=1 ratio2=2.5)
sets=()
for s in "${settings[@]}"; do sets+=(--set "$s"); done
"$renderer" render "$work/in.wav" "$work/rendered.wav" "${sets[@]}" --no-loudness >/dev/null
"$renderer" render "$work/in.wav" "$work/defaults.wav" --no-loudness >/dev/null
if same_audio "$work/rendered.wav" "$work/defaults.wav" "defaults" >/dev/null 2>&1; then
    echo "the settings do not change the render"; exit 1
fi

ardour_new_session "$work/set" "$uri" "$work/in.wav" "${settings[@]}"
ardour_export "$work/set" "$work/ardour.wav"
same_audio "$work/rendered.wav" "$work/ardour.wav" "Ardour's export"

# What the session holds, read back through the insert's controls after loading it.
ardour_values "$work/set" "$uri" >"$work/values"
expected_values "$uri" "${settings[@]}" >"$work/expected"
if ! diff -u "$work/expected" "$work/values"; then
    echo "the reloaded session's controls differ from what was set (- expected, + read back)"; exit 1
fi
echo "Ardour's session: $(wc -l <"$work/values") controls as set or at their defaults"
