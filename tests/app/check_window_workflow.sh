#!/usr/bin/env bash
# A user's session in the Standalone app on the current (virtual) display, driven with
# real X input events: save a user preset from the strip's dialog, turn a threshold with
# the mouse wheel, save again under the same name, refuse the replace prompt, then
# accept it. The preset file on disk tells what happened.
set -euo pipefail
# A display of its own: other tests' windows on a shared one could take the clicks.
if [ -z "${BRAIDWELL_WORKFLOW_DISPLAY:-}" ]; then
    BRAIDWELL_WORKFLOW_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
app=$1
source "$(dirname "$0")/app_window.sh"

start_app "$app"
window=$(xdotool search --sync --name '^QF Braidwell$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT
# The plug-in's 946 x 752 window fills the bottom of the app's, under its title and
# notice bars, one pixel in from the side.
left=$((X + 1)) top=$((Y + HEIGHT - 752))
preset="$home/xdg/Quillfen Audio/Braidwell/Presets/Live Vocal.bwpreset"

click() { xdotool mousemove --sync $((left + $1)) $((top + $2)) click 1; sleep 0.5; }
key() { xdotool key --clearmodifiers "$@"; sleep 0.5; }
wheel_down() { xdotool mousemove --sync $((left + $1)) $((top + $2)); for _ in $(seq "$3"); do xdotool click 5; sleep 0.05; done; sleep 0.5; }
fingerprint() { md5sum < "$preset" | cut -d' ' -f1; }
fail() { echo "$1"; import -window root "$home/failed.png" 2>/dev/null && cp "$home/failed.png" "${TMPDIR:-/tmp}/braidwell-workflow-failed.png"; exit 1; }

save_button=(284 13)      # "Save" in the strip
low_plot=(100 396)        # LOW's plot, away from its threshold line

# Save: the name field has the keys at once.
click "${save_button[@]}"
xdotool type --delay 20 "Live Vocal"; sleep 0.3
key Return
[ -s "$preset" ] || fail "the preset was not saved"
first=$(fingerprint)

# The wheel over LOW's plot turns its threshold down from 0 dB; save under the same name, then refuse
# the replace prompt with Escape (back to the name) and Escape again.
wheel_down "${low_plot[@]}" 3
click "${save_button[@]}"
key Return   # the name is filled in: the prompt asks before replacing
key Escape   # not replaced: back to the name
key Escape   # closed
[ "$(fingerprint)" = "$first" ] || fail "the preset was replaced without asking"

# Now accept: the file holds the turned threshold.
click "${save_button[@]}"
key Return
key Return   # "Replace"
[ "$(fingerprint)" != "$first" ] || fail "the preset was not replaced after Replace"
kill -0 "$pid" || fail "the app died"
echo "saved, asked before replacing, replaced on Replace"
