#!/usr/bin/env bash
# The LV2 window in jalv.gtk3 (GTK 3, through suil) under a window manager (openbox), on a
# JACK server, driven with real X input as a user works: another program has the focus,
# a click on Save and the name typed with the pointer off the window; stray keys after a
# click on the graph or a closed graph number press no button (stray_keys.sh); typed values with
# Return, Escape and a click on the host's title bar; the size button, after which jalv's
# window fits the smaller one, and grows back. The preset files on disk tell what the keys did.
# Usage: check_jalv_window.sh BUNDLE URI
set -euo pipefail
# A display of its own, with its window manager: other tests' windows could take the keys.
if [ -z "${BRAIDWELL_JALV_DISPLAY:-}" ]; then
    BRAIDWELL_JALV_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" \
        bash "$(dirname "$0")/with_window_manager.sh" bash "$0" "$@"
fi
bundle=$1
uri=$2
source "$(dirname "$0")/jack_session.sh"
source "$(dirname "$0")/../host/lv2_folder.sh"

home=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; jack_session_stop; rm -rf "$home"; }
trap cleanup EXIT
LV2_PATH=$(lv2_folder "$bundle" "$home")
export LV2_PATH HOME=$home XDG_CONFIG_HOME=$home/xdg
presets="$home/xdg/Quillfen Audio/Braidwell/Presets"

jack_session_start "$home"
xmessage -geometry +900+900 "another program" > /dev/null 2>&1 & pids+=($!)
jalv.gtk3 "$uri" > "$home/jalv.log" 2>&1 & pids+=($!)

fail() { echo "$1"; import -window root "${TMPDIR:-/tmp}/braidwell-jalv-window-failed.png" 2>/dev/null || true; cat "$home/jalv.log"; exit 1; }
# The plug-in's own X window: the unnamed one of the editor's size inside jalv's.
plugin_window() { xwininfo -root -tree | awk -v size="$1" '!found && $2 == "(has" && index($0, size "+0+0") { print; found = 1 }'; }
for _ in $(seq 100); do [ -n "$(plugin_window 946x808)" ] && break; sleep 0.2; done
[ -n "$(plugin_window 946x808)" ] || fail "no plug-in window in jalv"
jalv_window=$(xdotool search --sync --onlyvisible --name '^QF Braidwell$' | head -n 1)
# Where it is on the screen once the window manager has placed jalv's window and GTK has laid
# it out: the same place twice, half a second apart.
where() { grep -o '+[0-9]*+[0-9]*$' <<<"$(plugin_window 946x808)" | tr '+' ' '; }
placed=""
for _ in $(seq 40); do
    now=$(where); [ -n "$now" ] && [ "$now" = "$placed" ] && break
    placed=$now; sleep 0.5
done
read -r left top <<<"$placed"
[ -n "$left" ] || fail "the plug-in window did not settle on the screen"

source "$(dirname "$0")/window_input.sh"
away() { xdotool mousemove --sync 5 5; sleep 0.2; }  # the pointer off the plug-in's window
type_value() { xdotool mousemove --sync $((left + $1)) $((top + $2)) click --repeat 2 --delay 60 1; sleep 0.5; away; xdotool type --delay 20 -- "$3"; sleep 0.3; }
# The dialog opens on the message thread's next turn, which a busy machine delays: the name
# is typed once it shows, as a user would.
open_save_dialog() { click_for_dialog 284 13; }
save_as() { open_save_dialog; away; xdotool type --delay 20 "$1"; sleep 0.3; key Return; }
shows_size() { [ -n "$(plugin_window "$1x$2")" ]; }
source "$(dirname "$0")/stray_keys.sh"

# Another program has the keyboard; one click on Save, and the name is typed with the
# pointer elsewhere.
xdotool windowactivate --sync "$(xdotool search --name '^xmessage$' | head -n 1)"; sleep 0.5
save_as "Keys"
saved "$presets/Keys.bwpreset" || fail "the name typed into the LV2 window did not save the preset"
open_save_dialog; away; xdotool type --delay 20 "Dropped"; key Escape
[ ! -e "$presets/Dropped.bwpreset" ] || fail "Escape did not cancel the save"
echo "Save: the name and Return reached the window; Escape cancelled"

check_stray_keys

# Typed values, in knobs' boxes and a graph number: Return applies; Escape cancels; a
# click on the host's title bar applies.
type_value 270 186 3; key Return                    # Ratio
type_value 270 186 6; key Escape
type_value 70 321 -12; key Return                   # LOW's threshold number on the graph
type_value 775 186 -3                               # Output
eval "$(xdotool getwindowgeometry --shell "$jalv_window")"
xdotool mousemove --sync $((X + 300)) $((Y - 10)) click 1; sleep 0.5
save_as "Typed"
saved "$presets/Typed.bwpreset" || fail "the preset with the typed values was not saved"
for expected in "ratio 3.0" "out -3.0" "thr1 -12.0"; do
    set -- $expected
    [ "$(saved_value "$presets/Typed.bwpreset" "$1")" = "$2" ] || fail "$1 is $(saved_value "$presets/Typed.bwpreset" "$1") after typing, not $2"
done
echo "typed values: Return and a click outside applied them, Escape cancelled"

# 85 %: jalv's window takes the smaller size, with nothing around the plug-in's.
click 918 13
for _ in $(seq 25); do [ -n "$(plugin_window 804x687)" ] && break; sleep 0.2; done
[ -n "$(plugin_window 804x687)" ] || fail "the plug-in's window is not 804x687 at 85 %"
for _ in $(seq 25); do
    eval "$(xdotool getwindowgeometry --shell "$jalv_window")"
    [ "$WIDTH" -eq 804 ] && break
    sleep 0.2
done
[ "$WIDTH" -eq 804 ] || fail "jalv's window stayed ${WIDTH}x${HEIGHT} around the plug-in's 804x687"
echo "85 %: jalv's window is ${WIDTH}x${HEIGHT} around the plug-in's 804x687"

# 75 %, then 100 % again: jalv's window grows back with it.
click 780 11
for _ in $(seq 25); do [ -n "$(plugin_window 710x606)" ] && break; sleep 0.2; done
click 688 10
for _ in $(seq 25); do
    eval "$(xdotool getwindowgeometry --shell "$jalv_window")"
    [ "$WIDTH" -eq 946 ] && [ -n "$(plugin_window 946x808)" ] && break
    sleep 0.2
done
[ "$WIDTH" -eq 946 ] || fail "back at 100 %, jalv's window is ${WIDTH}x${HEIGHT}"
echo "back at 100 %: jalv's window is ${WIDTH}x${HEIGHT}"
