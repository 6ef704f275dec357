#!/usr/bin/env bash
# Starts the Standalone app on the current (virtual) display with a settings file no
# careful app would trust, one kind after another: nested past what an XML parser's stack
# survives (in the file, and in the audio set-up value JUCE parses again), a FIFO, a huge
# file. Each time the window must open at full size, the file must be kept beside as
# ".damaged", and the app must quit cleanly and write fresh settings. Another instance,
# with sound settings, keeps its window open on the display meanwhile: each case must
# know its own app's window from another's, as when tests share the display.
set -euo pipefail
app=$1
source "$(dirname "$0")/app_window.sh"

deep() { python3 -c "import sys; sys.stdout.write(sys.argv[1] * 45000)" "$1"; }
declaration='<?xml version="1.0" encoding="UTF-8"?>'

make_settings() {
    local kind=$1 file=$2
    case $kind in
        deep-file) { echo "$declaration"; printf '<PROPERTIES><VALUE name="x">'; deep '<a x="/>">'; } > "$file" ;;
        deep-value) { echo "$declaration"; printf '<PROPERTIES><VALUE name="audioSetup" val="'; deep '&lt;a&gt;'; printf '"/></PROPERTIES>\n'; } > "$file" ;;
        fifo) mkfifo "$file" ;;
        huge) { echo "$declaration"; printf '<PROPERTIES>'; head -c 8000000 /dev/zero | tr '\0' ' '; printf '</PROPERTIES>\n'; } > "$file" ;;
    esac
}

pid="" home="" other_pid="" other_home=""
stop_apps() {
    local p
    for p in $pid $other_pid; do
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    rm -rf ${home:+"$home"} ${other_home:+"$other_home"}
}
trap stop_apps EXIT

other_home=$(mktemp -d)
HOME=$other_home XDG_CONFIG_HOME=$other_home/xdg "$app" > "$other_home/app.log" 2>&1 &
other_pid=$!
size=$(wait_for_window "$other_pid" 946 808) || { echo "the other instance: $size"; cat "$other_home/app.log"; exit 1; }

for kind in deep-file deep-value fifo huge; do
    home=$(mktemp -d)
    mkdir -p "$home/xdg"
    settings="$home/xdg/QF Braidwell.settings"
    make_settings "$kind" "$settings"
    HOME=$home XDG_CONFIG_HOME=$home/xdg "$app" > "$home/app.log" 2>&1 &
    pid=$!
    size=$(wait_for_window "$pid" 946 808) || { echo "$kind: $size"; cat "$home/app.log"; exit 1; }
    [ -e "$settings.damaged" ] || { echo "$kind: the settings file was not kept beside"; ls -la "$home/xdg"; exit 1; }
    grep -q "cannot be read" "$home/app.log" || { echo "$kind: no word of it"; cat "$home/app.log"; exit 1; }
    kill -INT "$pid"
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then echo "$kind: the app did not quit"; exit 1; fi
    wait "$pid" || { echo "$kind: the app failed as it quit"; cat "$home/app.log"; exit 1; }
    [ -f "$settings" ] && grep -q "<PROPERTIES>" "$settings" || { echo "$kind: no fresh settings written"; exit 1; }
    echo "$kind: window $size, kept as .damaged, $(head -1 "$home/app.log" | cut -c1-120)"
    rm -rf "$home"
    pid="" home=""
done
