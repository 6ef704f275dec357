#!/usr/bin/env bash
# An Ardour session saved with the first release's LV2 (fixtures/first-release: made by
# ardour_new_session with the settings below, with the LV2 built from the first release's
# commit; its audio file is left out, and made again here as it was then). Loaded with
# today's build, every saved setting holds, each later release's setting takes its default,
# and its export equals today's renderer given the same settings, sample for sample, as
# the first release's export equalled the first release's renderer.
set -euo pipefail
bundle=$1
uri=$2
renderer=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/ardour.sh"
source "$(dirname "$0")/compare_audio.sh"
ardour_setup "$work" "$bundle"

settings=(thr2=-20 att2=5 rel3=80 lvl5=-6 xo1=150 ratio=3 dry=-12 out=1.5 auto=1 byp1=1 link=0)

session="$work/first-release"
cp -r "$(dirname "$0")/fixtures/first-release" "$session"
mkdir -p "$session/interchange/first-release/audiofiles" "$session/interchange/first-release/midifiles"
audio_fixture "$session/interchange/first-release/audiofiles/in.wav"

ardour_values "$session" "$uri" >"$work/values"
expected_values "$uri" "${settings[@]}" >"$work/expected"
if ! diff -u "$work/expected" "$work/values"; then
    echo "the first release's session loads otherwise than saved (- expected, + read back)"; exit 1
fi

sets=()
for s in "${settings[@]}"; do sets+=(--set "$s"); done
"$renderer" render "$session/interchange/first-release/audiofiles/in.wav" "$work/rendered.wav" "${sets[@]}" --no-loudness >/dev/null
ardour_export "$session" "$work/ardour.wav"
same_audio "$work/rendered.wav" "$work/ardour.wav" "the first release's session"
