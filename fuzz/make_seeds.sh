#!/usr/bin/env bash
# Rewrites the saved-state seeds: "state-*" are written by the plug-in itself through the
# renderer (states a host really stores); "edge-*" are the hand-made shapes of states
# from other versions and damaged projects; "hostile-*" the shapes a crafted or damaged
# state takes to break an XML parser (tests/support/HostileStates.h has them at full size),
# small enough for the fuzzer. Usage: fuzz/make_seeds.sh path/to/braidwell
set -euo pipefail
renderer=$(realpath "$1")
out=$(cd "$(dirname "$0")" && pwd)/corpus/saved_state
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/in.wav" <<'PY'
import struct, sys, wave
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(2); w.setsampwidth(2); w.setframerate(48000)
    w.writeframes(struct.pack("<256h", *([1000, -1000] * 128)))
PY

state() {
    local name=$1; shift
    local sets=()
    for assignment in "$@"; do sets+=(--set "$assignment"); done
    "$renderer" render "$work/in.wav" "$work/out.wav" "${sets[@]}" --save-state "$out/state-$name.bin" >/dev/null
}

# The parameter table, as the renderer lists it: ID, name, range ("lo to hi") or choices.
"$renderer" params | tail -n +3 > "$work/params.txt"
# Every ID of a family: "lvl" gives lvl1 .. lvl5, "xo" gives xo1 .. xo4.
ids() { awk -v p="$1" '$1 ~ "^" p "[0-9]+$" { print $1 }' "$work/params.txt"; }
# The end of the range of one ID: "min" or "max".
end() { awk -v id="$1" -v which="$2" '$1 == id { for (i = 2; i < NF; ++i) if ($(i + 1) == "to") { print which == "min" ? $i : $(i + 2); exit } }' "$work/params.txt"; }
# ID=VALUE for every ID given, at one end of each one's range.
at() { local which=$1; shift; for id in "$@"; do echo "$id=$(end "$id" "$which")"; done; }
# ID=VALUE for every ID given, all at the same value.
all() { local value=$1; shift; for id in "$@"; do echo "$id=$value"; done; }

mapfile -t lvl < <(ids lvl); mapfile -t thr < <(ids thr); mapfile -t att < <(ids att)
mapfile -t rel < <(ids rel); mapfile -t xo < <(ids xo)

state defaults
mapfile -t loud < <(at max "${lvl[@]}" "${thr[@]}" lvlall dry out); state loudest "${loud[@]}"
mapfile -t quiet < <(at min "${lvl[@]}" lvlall dry out); state quietest "${quiet[@]}"
mapfile -t squash < <(at min "${thr[@]}" "${att[@]}"; at max "${rel[@]}" ratio; all 0 "${lvl[@]}")
state compressing "${squash[@]}" auto=On link=Free
state solo-and-bypass solo2=Solo solo4=Solo byp4=Bypass byp1=Bypass bypass=Bypass link=Free
mapfile -t lowest < <(at min "${xo[@]}"); state crossovers-lowest "${lowest[@]}"
mapfile -t highest < <(at max "${xo[@]}"; at min ratio); state crossovers-highest "${highest[@]}"

python3 - "$out" <<'PY'
import struct, sys, os
out = sys.argv[1]
head = '<?xml version="1.0" encoding="UTF-8"?>'
def write(name, xml, declared=None):
    body = xml.encode()
    length = len(body) if declared is None else declared
    with open(os.path.join(out, "edge-" + name + ".bin"), "wb") as f:
        f.write(struct.pack("<II", 0x21324356, length & 0xffffffff) + body + b"\0")
def doc(params, root="QFMultiband", revision=None):
    attribute = "" if revision is None else ' revision="%s"' % revision
    return head + "<" + root + attribute + ">" + "".join(params) + "</" + root + ">"
p = lambda i, v: '<PARAM id="%s" value="%s"/>' % (i, v)
write("some-parameters-only", doc([p("thr1", "-20"), p("xo2", "900")]))
write("unknown-parameters", doc([p("thr9", "-20"), p("drive", "3"), p("lvl2", "-6")]))
write("root-in-lower-case", doc([p("out", "3")], root="qfmultiband"))
write("value-missing", doc(['<PARAM id="ratio"/>', p("dry", "-3")]))
write("values-out-of-range", doc([p("thr1", "50"), p("att1", "-5"), p("xo4", "1e9"), p("link", "7"), p("auto", "-1")]))
write("values-not-numbers", doc([p("thr2", "loud"), p("rel3", ""), p("bypass", "Bypass")]))
write("length-beyond-the-data", doc([p("thr1", "-20")]), declared=100000)
write("duplicate-parameters", doc([p("out", "6"), p("out", "-6")]))
write("nested-children", doc(['<PARAM id="thr3" value="-12"><PARAM id="thr4" value="-30"/></PARAM>']))
write("compare-slot-held", doc([p("ratio", "3"), '<COMPARE active="B">' + p("ratio", "7") + p("thr9", "-3") + p("xo1", "nan") + '</COMPARE>']))
write("compare-slot-damaged", doc([p("out", "2"), '<COMPARE active="C"><COMPARE/>' + p("lvl1", "1e30") + '</COMPARE>', '<COMPARE id="out" value="-5"/>']))
# The revisions: a state that names some settings (the rest take their defaults), with a
# held slot that names some; one newer than ours; one the attribute does not give as a number.
write("revision-current-some-parameters", doc([p("thr1", "-20"), p("xo2", "900"), '<COMPARE active="B">' + p("ratio", "7") + '</COMPARE>'], revision="2"))
write("revision-newer", doc([p("ratio", "3"), p("tilt", "2")], revision="7"))
write("revision-not-a-number", doc([p("out", "-3")], revision="two"))
PY

python3 - "$out" <<'PY'
import struct, sys, os
out = sys.argv[1]
head = '<?xml version="1.0" encoding="UTF-8"?>'
root = head + '<QFMultiband><PARAM id="out" value="6.0"/>'
def write(name, xml):
    body = xml.encode()
    with open(os.path.join(out, "hostile-" + name + ".bin"), "wb") as f:
        f.write(struct.pack("<II", 0x21324356, len(body)) + body + b"\0")
n = 300
write("deep-attribute-values", root + '<a x="/>">' * n)
write("deep-single-quotes", root + "<a x='/>'>" * n)
write("deep-comments", root + "<a><!-- </a> -->" * (n // 2))
write("deep-cdata", root + "<a><![CDATA[</a>]]>" * (n // 2))
write("deep-doctype-entity", head + '<!DOCTYPE QFMultiband [ <!ENTITY e "' + "<a>" * n + '"> ]><QFMultiband>&e;</QFMultiband>')
write("pi-before-text", root + "<?x?>text</QFMultiband>")
write("unterminated-comment", root + "<!-- </QFMultiband>")
write("unterminated-cdata", root + "<![CDATA[ </QFMultiband>")
write("unterminated-attribute", root + '<PARAM id="thr1" value="-20/></QFMultiband>')
write("unknown-entity", root + '<PARAM id="thr1" value="&minus;20"/></QFMultiband>')
write("many-attributes", root + '<PARAM id="thr1" value="-20"' + ' a=""' * 600 + "/></QFMultiband>")
write("odd-but-sound", head + "<!-- a > b --><!DOCTYPE QFMultiband><QFMultiband><!-- <a> --><![CDATA[<b>]]>&lt;&#x41;"
      + "<PARAM id='out' value=\"6&#46;0\"/></QFMultiband><?x?>")
PY
