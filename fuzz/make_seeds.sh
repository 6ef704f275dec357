#!/usr/bin/env bash
# Rewrites the saved-state seeds: "state-*" are written by the plug-in itself through the
# renderer (states a host really stores); "edge-*" are the hand-made shapes of states
# from other versions and damaged projects. Usage: fuzz/make_seeds.sh path/to/braidwell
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

bands() { local prefix=$1 value=$2; for b in 1 2 3 4 5; do echo "$prefix$b=$value"; done; }

state defaults
mapfile -t loud < <(bands lvl 12; bands thr 0); state loudest "${loud[@]}" lvlall=24 dry=6 out=12
mapfile -t quiet < <(bands lvl -40); state quietest "${quiet[@]}" lvlall=-24 dry=-40 out=-12
mapfile -t squash < <(bands thr -60; bands att 0.1; bands rel 2000; bands lvl 0)
state compressing "${squash[@]}" ratio=10 auto=On link=Free
state solo-and-bypass solo2=Solo solo4=Solo byp4=Bypass byp1=Bypass bypass=Bypass link=Free
state crossovers-lowest xo1=40 xo2=300 xo3=1500 xo4=6000
state crossovers-highest xo1=300 xo2=1500 xo3=6000 xo4=16000 ratio=1.5

python3 - "$out" <<'PY'
import struct, sys, os
out = sys.argv[1]
head = '<?xml version="1.0" encoding="UTF-8"?>'
def write(name, xml, declared=None):
    body = xml.encode()
    length = len(body) if declared is None else declared
    with open(os.path.join(out, "edge-" + name + ".bin"), "wb") as f:
        f.write(struct.pack("<II", 0x21324356, length & 0xffffffff) + body + b"\0")
def doc(params, root="QFMultiband"):
    return head + "<" + root + ">" + "".join(params) + "</" + root + ">"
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
PY
