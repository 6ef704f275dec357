#!/usr/bin/env bash
# Starts the Standalone app on the current (virtual) display, waits for its window to
# reach the editor's full size, and writes a screenshot of the screen to the given PNG.
# Its settings file must land in $XDG_CONFIG_HOME, not in ~/.config.
set -euo pipefail
app=$1
screenshot=$2
source "$(dirname "$0")/app_window.sh"

# The window holds the 946 x 808 editor at 100 %.
start_app "$app"

sleep 1 # let the analyser and meters tick a few times
import -window root "$screenshot"
[ -s "$screenshot" ] || { echo "no screenshot"; exit 1; }
echo "window $size, screenshot in $screenshot"

# Ctrl-C quits the app as its window's close button does, saving its settings.
kill -INT "$pid"
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
[ -s "$home/xdg/QF Braidwell.settings" ] || { echo "no settings file in \$XDG_CONFIG_HOME"; ls -laR "$home"; exit 1; }
[ ! -e "$home/.config/QF Braidwell.settings" ] || { echo "settings written to ~/.config despite \$XDG_CONFIG_HOME"; exit 1; }
echo "settings in \$XDG_CONFIG_HOME"
