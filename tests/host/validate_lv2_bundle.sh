#!/usr/bin/env bash
# The built LV2 bundle against the LV2 schemas (Debian's lv2_validate), and the unit each
# parameter carries as an independent Turtle reader (sordi) sees it.
set -euo pipefail
bundle=$1
uri=$2

report=$(lv2_validate "$bundle"/*.ttl 2>&1 | grep -v '^Skipping' || true)
grep -q '^Found 0 errors' <<<"$report" || { echo "$report"; exit 1; }

triples=$(for ttl in "$bundle"/*.ttl; do sordi -i turtle -o ntriples "$ttl" "file://$ttl" 2>/dev/null; done)
unit() { grep -F "<$uri:$1> <http://lv2plug.in/ns/extensions/units#unit> " <<<"$triples" | awk '{ print $3 }' | sort -u || true; }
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
EXPECTED
grep -qF "<$uri:ratioUnit> <http://lv2plug.in/ns/extensions/units#symbol> \":1\"" <<<"$triples" || { echo "ratio unit has no symbol"; exit 1; }
echo "$(sed -n 's/^Found \(.*\)/\1/p' <<<"$report"); units as expected"
