#!/usr/bin/env bash
# Lists the built LV2 bundle with Debian's lilv tools, which share no code with JUCE.
set -euo pipefail
bundle=$1
uri=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.lv2"
ln -s "$bundle" "$home/.lv2/$(basename "$bundle")"
# The plug-in classes are defined by the LV2 schema bundles Debian installs in /usr/lib/lv2.
export LV2_PATH="$home/.lv2:/usr/lib/lv2"

fail() { echo "$1"; echo "${info:-}"; exit 1; }

lv2ls | grep -qxF "$uri" || fail "lv2ls does not list $uri"
info=$(lv2info "$uri")
grep -q 'Name: *QF Braidwell$' <<<"$info" || fail "wrong name"
grep -q 'Author: *Quillfen Audio$' <<<"$info" || fail "wrong author"
grep -q 'Class: *Compressor Plugin$' <<<"$info" || fail "not filed as a compressor"
grep -A1 'Presets:' <<<"$info" | grep -q '[[:space:]]Default$' || fail "no preset named Default"
grep -q 'ext/state#interface' <<<"$info" || fail "no state interface"
for symbol in audio_in_1 audio_in_2 audio_out_1 audio_out_2 enabled; do
    grep -q "Symbol: *$symbol\$" <<<"$info" || fail "no port $symbol"
done
audio=$(grep -c 'lv2core#AudioPort' <<<"$info" || true)
[ "$audio" -eq 4 ] || fail "expected 4 audio ports (stereo in and out), got $audio"
echo "lilv sees $uri with $(grep -c '^	Port [0-9]*:' <<<"$info") ports, $audio of them audio"
