#!/usr/bin/env bash
# The Standalone app's first run with an input that could feed back (JACK's, on its dummy
# driver), under a window manager, driven with real X input: a question in the window says
# the input is muted and why. Return keeps it muted: a sine sent in comes back as silence,
# and the next run asks no more. "Unmute" lets the input through: the sine comes back.
# Usage: check_first_run.sh APP PROBE
set -euo pipefail
# A display of its own, under a window manager as users have one.
if [ -z "${BRAIDWELL_FIRST_RUN_DISPLAY:-}" ]; then
    BRAIDWELL_FIRST_RUN_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" \
        bash "$(dirname "$0")/with_window_manager.sh" bash "$0" "$@"
fi
app=$1
probe=$2
here=$(dirname "$0")
source "$here/jack_session.sh"
source "$here/app_window.sh"

home=$(mktemp -d)
trap 'jack_session_stop; rm -rf "$home"' EXIT
fail() {
    echo "$1"
    import -window root "${TMPDIR:-/tmp}/braidwell-first-run-failed.png" 2>/dev/null || true
    [ -f "$home/app.log" ] && tail -n 5 "$home/app.log"
    exit 1
}
settings="$home/.config/QF Braidwell.settings"

# Starts the app under $home, with X Y WIDTH HEIGHT its window's once it has settled, and
# left and top the plug-in's place in it.
open_app() {
    app_start "$home" "$app"
    wait_for_window "$app_pid" 946 808 > /dev/null || fail "the app's window did not open"
    window=$(xdotool search --sync --onlyvisible --name '^QF Braidwell$' | head -n 1)
    local before="" now
    for _ in $(seq 100); do
        now=$(xdotool getwindowgeometry --shell "$window")
        [ "$now" = "$before" ] && break
        before=$now; sleep 0.3
    done
    eval "$now"
    left=$((X + 1)) top=$((Y + HEIGHT - 808))
}
# Ctrl-C, as the window's close button: the app saves its settings.
quit_app() { kill -INT "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=""; }

# The question's bottom edge, in the app's window: the dialog stands centred on it, with
# a cyan outline, whose bottom edge is the first row below the middle that is outline
# across the dialog's width.
question_bottom() {
    import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" -depth 8 ppm:- 2>/dev/null | python3 -c '
import re, sys
data = sys.stdin.buffer.read()
header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+\d+\s", data)
width, height, pixels = int(header.group(1)), int(header.group(2)), data[header.end():]
def outline(x, y):
    r, g, b = pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]
    return abs(r - 24) < 30 and abs(g - 134) < 30 and abs(b - 129) < 30
# Its straight bottom edge, 340 px wide: not a knob'"'"'s arc.
for y in range(height // 2, height):
    if all(outline(width // 2 + dx, y) for dx in (-150, -75, 0, 75, 150)):
        print(y)
        break
'
}
asked() { [ -n "$(question_bottom)" ]; }
answered() { [ -z "$(question_bottom)" ]; }
until_true() { for _ in $(seq 50); do "$@" && return 0; sleep 0.1; done; return 1; }
# The level of a sine sent through the app, as it comes back, in dBFS.
back() { "$probe" roundtrip "QF Braidwell" 2 | sed -n 's/^sent [-0-9.]* back \([-0-9.a-z]*\) .*/\1/p'; }
silent() { python3 -c 'import sys; v = sys.argv[1]; sys.exit(0 if v in ("-inf", "nan") or float(v) < -90 else 1)' "$1"; }
mute_saved() { grep -q "<VALUE name=\"shouldMuteInput\" val=\"$1\"/>" "$settings"; }

jack_session_start "$home"

# First run: asked; Return keeps the input muted.
app_settings "$home" "" asked
open_app
until_true asked || fail "the first run with an input did not ask about the muted input"
# The window has the keyboard once clicked (the question's own body, left of its buttons).
xdotool mousemove --sync $((X + WIDTH / 2 - 100)) $((Y + $(question_bottom) - 26)) click 1
xdotool key --clearmodifiers Return
until_true answered || fail "Return did not answer the question"
level=$(back)
silent "$level" || fail "kept muted, the sine came back at $level dBFS"
quit_app
mute_saved 1 || fail "the answer \"Keep muted\" was not saved: $(cat "$settings")"
echo "first run: asked; Return kept the input muted (the sine came back at $level dBFS)"

# The next run asks no more: a click on Save opens its dialog at once (a question open
# would keep the click from it).
open_app
source "$here/window_input.sh"
click_for_dialog 284 13
xdotool key --clearmodifiers Escape
until_true answered || fail "Escape did not close the Save dialog"
quit_app
echo "second run: not asked again"

# Another first run: "Unmute", left of the first button at the question's bottom right.
app_settings "$home" "" asked
open_app
until_true asked || fail "the first run with an input did not ask about the muted input"
bottom=$(question_bottom)
xdotool mousemove --sync $((X + WIDTH / 2 + 28)) $((Y + bottom - 26)) click 1
until_true answered || fail "a click on Unmute did not answer the question"
level=$(back)
silent "$level" && fail "unmuted, the sine did not come back ($level dBFS)"
quit_app
mute_saved 0 || fail "the answer \"Unmute\" was not saved: $(cat "$settings")"
echo "first run: \"Unmute\" let the input through (the sine came back at $level dBFS)"
