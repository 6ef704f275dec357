#!/usr/bin/env bash
# The built LV2 bundle against the LV2 schemas (Debian's lv2_validate), and the unit each
# parameter's port carries as an independent Turtle reader (sordi) sees it.
set -euo pipefail
bundle=$1
uri=$2

report=$(lv2_validate "$bundle"/*.ttl 2>&1 | grep -v '^Skipping' || true)
grep -q '^Found 0 errors' <<<"$report" || { echo "$report"; exit 1; }

# The plug-in's own description: the presets name the same symbols for their values.
triples=$(sordi -i turtle -o ntriples "$bundle/dsp.ttl" "file://$bundle/dsp.ttl" 2>/dev/null)
# The unit of the port whose symbol is $1.
unit() {
    local port
    port=$(grep -F "<http://lv2plug.in/ns/lv2core#symbol> \"$1\" ." <<<"$triples" | awk '{ print $1 }')
    [ -n "$port" ] || { echo "no port $1"; return; }
    grep -F "$port <http://lv2plug.in/ns/extensions/units#unit> " <<<"$triples" | awk '{ print $3 }' | sort -u || true
}
units='http://lv2plug.in/ns/extensions/units#'
while read -r id expected; do
    got=$(unit "$id")
    [ "$got" = "$expected" ] || { echo "$id: unit ${got:-none}, expected ${expected:-none}"; exit 1; }
done <<EXPECTED
thr1 <${units}db>
att2 <${units}ms>
rel5 <${units}ms>
lvl3 <${units}db>
xo4 <${units}hz>
dry <${units}db>
out <${units}db>
lvlall <${units}db>
ratio <$uri:ratioUnit>
solo2
byp1
bypass
link
stereo
focus4
ratiolink
ratio2 <$uri:ratioUnit>
EXPECTED
grep -qF "<$uri:ratioUnit> <http://lv2plug.in/ns/extensions/units#symbol> \":1\"" <<<"$triples" || { echo "ratio unit has no symbol"; exit 1; }
echo "$(sed -n 's/^Found \(.*\)/\1/p' <<<"$report"); units as expected"
