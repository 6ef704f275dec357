#!/usr/bin/env bash
# Lists the built LV2 bundle with Debian's lilv tools, which share no code with JUCE.
set -euo pipefail
bundle=$1
uri=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
source "$(dirname "$0")/lv2_folder.sh"
# The plug-in classes are defined by the LV2 schema bundles Debian installs in /usr/lib/lv2.
LV2_PATH="$(lv2_folder "$bundle" "$home"):/usr/lib/lv2"
export LV2_PATH

fail() { echo "$1"; echo "${info:-}"; exit 1; }

lv2ls | grep -qxF "$uri" || fail "lv2ls does not list $uri"
info=$(lv2info "$uri")
grep -q 'Name: *QF Braidwell$' <<<"$info" || fail "wrong name"
grep -q 'Author: *Quillfen Audio$' <<<"$info" || fail "wrong author"
grep -q 'Class: *Compressor Plugin$' <<<"$info" || fail "not filed as a compressor"
grep -q 'Author Email' <<<"$info" && fail "an empty author email"
presets=$(sed -n '/Presets:/,/^$/p' <<<"$info")
for preset in "Init" "Mix Bus Glue" "Drum Bus Punch" "Vocal Harshness" "Five-Band Master" "Low-End Tightener"; do
    grep -q "[[:space:]]$preset\$" <<<"$presets" || fail "no preset named $preset"
done
grep -q 'ext/state#interface' <<<"$info" || fail "no state interface"
# The earlier release's ports where they were, then one control port per parameter and the
# meters, then the ports of the parameters that came after them (which the plug-in works
# without: a host that knows only the earlier ports leaves them unconnected).
symbols=$(awk '/^\tPort [0-9]+:/ { port = $2 } /^\t\tSymbol:/ { print port, $2 }' <<<"$info")
port() { grep -qx "$1: $2" <<<"$symbols"; }
index=0
for symbol in audio_in_1 audio_in_2 audio_out_1 audio_out_2 in notify latency freeWheeling enabled bypass \
        thr1 att1 rel1 lvl1 byp1 solo1 thr2 att2 rel2 lvl2 byp2 solo2 thr3 att3 rel3 lvl3 byp3 solo3 \
        thr4 att4 rel4 lvl4 byp4 solo4 thr5 att5 rel5 lvl5 byp5 solo5 xo1 xo2 xo3 xo4 \
        ratio link auto dry out lvlall gr1 gr2 gr3 gr4 gr5 out_level \
        stereo focus1 focus2 focus3 focus4 focus5 ratiolink ratio1 ratio2 ratio3 ratio4 ratio5; do
    port "$index" "$symbol" || fail "port $index is not $symbol"
    index=$((index + 1))
done
ports=$(grep -c '^	Port [0-9]*:' <<<"$info")
[ "$ports" -eq "$index" ] || fail "expected $index ports, got $ports"
audio=$(grep -c 'lv2core#AudioPort' <<<"$info" || true)
[ "$audio" -eq 4 ] || fail "expected 4 audio ports (stereo in and out), got $audio"
echo "lilv sees $uri with $ports ports in order, $audio of them audio, and its six presets"
