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
jalv -p -x -n braidwell-jalv -c link=0 -c thr2=-40 -c thr3=-40 -c lvl3=0 -c ratio=8 "$uri" \
    < "$home/console" > "$home/jalv.log" 2>&1 &
jalv_pid=$!
exec 3> "$home/console"

# The probe sends a sine through for three seconds; meanwhile the console reads the meters,
# raises the Mid threshold by 30 dB and reads them again.
"$probe" roundtrip braidwell-jalv 3 > "$home/probe.log" &
probe_pid=$!
sleep 1.5
echo monitors >&3
sleep 0.5
echo "thr3 = -10" >&3
sleep 0.7
echo monitors >&3
wait "$probe_pid" || { cat "$home/probe.log" "$home/jalv.log"; exit 1; }
exec 3>&-
status=0
wait "$jalv_pid" || status=$?
jalv_pid=""
[ "$status" -eq 0 ] || { echo "jalv exited with $status"; cat "$home/jalv.log"; exit 1; }

cat "$home/probe.log"
readings=$(grep -o '^[> ]*gr3 = [-0-9.]*' "$home/jalv.log" | sed 's/.*= //')
[ "$(wc -l <<<"$readings")" -eq 2 ] || { echo "expected two readings of gr3:"; cat "$home/jalv.log"; exit 1; }
first=$(head -1 <<<"$readings"); second=$(tail -1 <<<"$readings")
echo "Mid gain reduction: $first dB at a -40 dB threshold, $second dB at -10 dB"
# -9 dBFS at a -40 dB threshold and 8:1 takes about 27 dB; at -10 dB, none or little.
python3 -c "import sys; a, b = $first, $second; sys.exit(0 if a > 15 and b < a - 15 else 1)" \
    || { echo "the gain reduction did not follow the settings"; cat "$home/jalv.log"; exit 1; }
for meter in gr1 gr2 gr4 gr5 out_level; do
    grep -q "$meter = " "$home/jalv.log" || { echo "no $meter output"; exit 1; }
done
