#!/usr/bin/env bash
# Starts the Standalone app on the current (virtual) display, waits for its window, checks
# its size and writes a screenshot of the screen to the given PNG.
set -euo pipefail
app=$1
screenshot=$2

home=$(mktemp -d)
HOME=$home XDG_CONFIG_HOME=$home/.config "$app" > "$home/app.log" 2>&1 &
pid=$!
cleanup() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$home"; }
trap cleanup EXIT

info=""
for _ in $(seq 1 150); do
    kill -0 "$pid" 2>/dev/null || { echo "the app exited early:"; cat "$home/app.log"; exit 1; }
    info=$(xwininfo -root -tree | grep '"QF Braidwell"' | head -n 1 || true)
    [ -n "$info" ] && break
    sleep 0.2
done
[ -n "$info" ] || { echo "no window titled QF Braidwell appeared"; exit 1; }

# The window holds the 842 x 752 editor at 100 %.
size=$(grep -oE '[0-9]+x[0-9]+\+' <<<"$info" | head -n 1 | tr -d '+')
width=${size%x*}
height=${size#*x}
[ "$width" -ge 842 ] && [ "$height" -ge 752 ] || { echo "window is only $size"; exit 1; }

sleep 1 # let the analyser and meters tick a few times
import -window root "$screenshot"
[ -s "$screenshot" ] || { echo "no screenshot"; exit 1; }
echo "window $size, screenshot in $screenshot"
