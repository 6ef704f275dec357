#!/usr/bin/env bash
# The Standalone app against a real JACK server (jackd with its dummy driver, so no sound
# card is needed): its two inputs and two outputs appear as JACK ports, and a sine sent
# through them comes back compressed. Usage: check_jack.sh APP RENDERER PROBE
set -euo pipefail
app=$1
renderer=$2
probe=$3
source "$(dirname "$0")/jack_session.sh"

home=$(mktemp -d)
trap 'jack_session_stop; rm -rf "$home"' EXIT

# A state that compresses every band hard and leaves the dry signal out, saved by the
# plug-in's own code through the renderer.
"$renderer" demo "$home/in.wav" > /dev/null
sets=(--set ratio=10 --set dry=-40)
for b in 1 2 3 4 5; do sets+=(--set "thr$b=-30" --set "lvl$b=0"); done
"$renderer" render "$home/in.wav" "$home/out.wav" "${sets[@]}" --save-state "$home/state.bin" > /dev/null

jack_session_start "$home"
app_settings "$home" "$home/state.bin"
app_start "$home" "$app"

result=$("$probe" roundtrip "QF Braidwell" 3) || { echo "$result"; echo "app:"; cat "$home/app.log"; exit 1; }
echo "$result"
grep -q '^QF Braidwell has 2 audio inputs and 2 audio outputs$' <<<"$result"
read -r sent back < <(sed -n 's/^sent \([-0-9.]*\) back \([-0-9.]*\) .*/\1 \2/p' <<<"$result")
# Hard compression of a -6 dBFS sine: far quieter than it went in, yet not silent.
python3 -c "import sys; s, b = $sent, $back; sys.exit(0 if -60 < b < s - 12 else 1)" \
    || { echo "expected the sine back at least 12 dB quieter and above -60 dBFS"; exit 1; }
