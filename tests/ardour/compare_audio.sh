# Sourced by the Ardour tests: their input, and comparisons of renders.

# audio_fixture OUT: two seconds of a loud tone over noise, different in each channel, as a
# 32-bit float WAV at 48 kHz.
audio_fixture() {
    ffmpeg -v error -y -f lavfi -i "sine=frequency=110:duration=2,volume=0.6" \
        -f lavfi -i "anoisesrc=d=2:a=0.25:seed=7" \
        -filter_complex "[0][1]amerge=inputs=2,pan=stereo|c0=c0+c1|c1=0.5*c0-c1" \
        -ar 48000 -c:a pcm_f32le "$1"
}

# same_audio REFERENCE CANDIDATE WHAT: the two files hold the same samples, bit for bit.
same_audio() {
    python3 - "$1" "$2" "$3" <<'PY'
import array, subprocess, sys
def samples(path):
    raw = subprocess.check_output(["ffmpeg", "-v", "error", "-i", path, "-f", "f32le", "-acodec", "pcm_f32le", "-"])
    a = array.array("f"); a.frombytes(raw); return a
a, b = samples(sys.argv[1]), samples(sys.argv[2])
if len(a) != len(b) or not a:
    sys.exit(f"{sys.argv[3]}: {len(b)} samples, expected {len(a)}")
peak = max(abs(x) for x in a)
worst = max(abs(x - y) for x, y in zip(a, b))
print(f"{sys.argv[3]}: largest difference {worst / peak:.2e} of the peak")
if a != b:
    sys.exit(f"{sys.argv[3]}: differs from the renderer")
PY
}

# expected_values URI [SYMBOL=VALUE...]: "SYMBOL VALUE" for each control input of the
# plug-in as lilv reads its bundle, the given value or the port's default, in port order.
expected_values() {
    local uri=$1
    shift
    lv2info "$uri" | python3 -c '
import re, sys
given = dict(s.split("=", 1) for s in sys.argv[1:])
ports, port = [], None
for line in sys.stdin:
    if re.match(r"\s*Port \d+:", line):
        port = {"input": False}
        ports.append(port)
    elif port is not None:
        if "lv2core#InputPort" in line: port["input"] = True
        if "lv2core#ControlPort" in line: port["control"] = True
        m = re.match(r"\s*(Symbol|Default):\s*(\S+)", line)
        if m: port[m.group(1)] = m.group(2)
for p in ports:
    if p["input"] and p.get("control") and "Default" in p:
        value = float(given.pop(p["Symbol"], p["Default"]))
        print(p["Symbol"], "%.9g" % value)
if given:
    sys.exit("no control input " + ", ".join(given))
' "$@"
}
