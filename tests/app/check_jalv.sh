#!/usr/bin/env bash
# The LV2 bundle in jalv, the console LV2 host, on a real JACK server (jackd's dummy
# driver): settings from its command line (-c SYMBOL=VALUE) and its console ("SYMBOL =
# VALUE"), the gain-reduction outputs read with its "monitors" command while a sine flows
# through, and a clean exit when its input ends. Usage: check_jalv.sh BUNDLE URI PROBE
set -euo pipefail
bundle=$1
uri=$2
probe=$3
source "$(dirname "$0")/jack_session.sh"
source "$(dirname "$0")/../host/lv2_folder.sh"

home=$(mktemp -d)
jalv_pid=""
trap 'exec 3>&- || true; [ -n "$jalv_pid" ] && kill "$jalv_pid" 2>/dev/null; jack_session_stop; rm -rf "$home"' EXIT
LV2_PATH=$(lv2_folder "$bundle" "$home")
export LV2_PATH

jack_session_start "$home"
mkfifo "$home/console"
# Its console's answers a line at a time, so they can be read as they come.
stdbuf -oL jalv -p -x -n braidwell-jalv -c link=0 -c thr2=-40 -c thr3=-40 -c lvl3=0 -c ratio=8 "$uri" \
    < "$home/console" > "$home/jalv.log" 2>&1 &
jalv_pid=$!
exec 3> "$home/console"

# The probe sends a sine through for six seconds; meanwhile the console reads the meters
# until the Mid band compresses, raises its threshold by 30 dB and reads them until it lets
# go. Each step waits for what it needs, not for a time: a busy machine runs JACK slower.
"$probe" roundtrip braidwell-jalv 6 > "$home/probe.log" &
probe_pid=$!
readings() { { grep -o '^[> ]*gr3 = [-0-9.]*' "$home/jalv.log" || true; } | sed 's/.*= //'; }
# Asks for the meters until the last gr3 reading passes the Python test $1 (on x), or fails.
read_until() {
    for _ in $(seq 30); do
        echo monitors >&3
        sleep 0.2
        local last; last=$(readings | tail -n 1)
        [ -n "$last" ] && python3 -c "import sys; x = $last; sys.exit(0 if $1 else 1)" && return 0
    done
    echo "gr3 never read $1:"; cat "$home/probe.log" "$home/jalv.log"; exit 1
}
for _ in $(seq 100); do grep -q '^connected' "$home/probe.log" && break; sleep 0.1; done
read_until "x > 15"
first=$(readings | tail -n 1)
echo "thr3 = -10" >&3
read_until "x < $first - 15"
second=$(readings | tail -n 1)
kill -0 "$probe_pid" 2> /dev/null || { echo "the sine had ended before the second reading"; cat "$home/probe.log"; exit 1; }
wait "$probe_pid" || { cat "$home/probe.log" "$home/jalv.log"; exit 1; }
exec 3>&-
status=0
wait "$jalv_pid" || status=$?
jalv_pid=""
[ "$status" -eq 0 ] || { echo "jalv exited with $status"; cat "$home/jalv.log"; exit 1; }

cat "$home/probe.log"
# -9 dBFS at a -40 dB threshold and 8:1 takes about 27 dB; at -10 dB, none or little.
echo "Mid gain reduction: $first dB at a -40 dB threshold, $second dB at -10 dB"
for meter in gr1 gr2 gr4 gr5 out_level; do
    grep -q "$meter = " "$home/jalv.log" || { echo "no $meter output"; exit 1; }
done
