#!/usr/bin/env bash
# A user's session in the Standalone app on a virtual display of its own, driven with
# real X input events: stray keys after a click on the graph or a closed graph number
# press no button (stray_keys.sh); save a user preset from the strip's dialog, turn a threshold with
# the mouse wheel, save again under the same name, refuse the replace prompt, then accept
# it; type values into the knobs' boxes (what is typed replaces what they show; Return or
# a click elsewhere applies it, Escape cancels, text without a number is refused); save
# under a name that differs only in letter case; set Stereo to Mid/Side and a band's focus
# to Side from their boxes' menus, switch Ratio Link to Per band (each band starts at the
# shared ratio) and type a band's own ratio. The preset files on disk tell what happened.
set -euo pipefail
# A display of its own (other tests' windows on a shared one could take the clicks), under
# a window manager as users have one.
if [ -z "${BRAIDWELL_WORKFLOW_DISPLAY:-}" ]; then
    BRAIDWELL_WORKFLOW_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" \
        bash "$(dirname "$0")/with_window_manager.sh" bash "$0" "$@"
fi
app=$1
source "$(dirname "$0")/app_window.sh"

start_app "$app"
window=$(xdotool search --sync --onlyvisible --name '^QF Braidwell$' | head -n 1)
# The window manager places the window after it first shows: wait until it stays put.
geometry="" settled=0
for _ in $(seq 100); do
    now=$(xdotool getwindowgeometry --shell "$window")
    [ "$now" = "$geometry" ] && { settled=1; break; }
    geometry=$now
    sleep 0.3
done
[ $settled -eq 1 ] || { echo "the window did not settle: $geometry"; exit 1; }
eval "$geometry" # X, Y, WIDTH, HEIGHT
# The plug-in's 946 x 808 window fills the bottom of the app's, under its title and
# notice bars, one pixel in from the side.
left=$((X + 1)) top=$((Y + HEIGHT - 808))
preset="$home/xdg/Quillfen Audio/Braidwell/Presets/Live Vocal.bwpreset"

wheel_down() { xdotool mousemove --sync $((left + $1)) $((top + $2)); for _ in $(seq "$3"); do xdotool click 5; sleep 0.05; done; sleep 0.5; }
fingerprint() { md5sum < "$preset" | cut -d' ' -f1; }
replaced() { [ "$(fingerprint)" != "$first" ]; }
# Double-click a knob's value box and type over it.
type_value() { xdotool mousemove --sync $((left + $1)) $((top + $2)) click --repeat 2 --delay 60 1; sleep 0.5; xdotool type --delay 20 -- "$3"; sleep 0.3; }
# A click that opens a box's menu: waits until the item to pick shows, then picks it.
menu_part() { import -window root -crop 60x10+$((left + $1 - 30))+$((top + $2 - 5)) rgb:- 2>/dev/null | md5sum; }
pick_from_menu() {
    local before; before=$(menu_part "$3" "$4")
    click "$1" "$2"
    until_true eval '[ "$(menu_part "$3" "$4")" != "$before" ]' || fail "a click at $1 $2 opened no menu"
    click "$3" "$4"
}
fail() { echo "$1"; import -window root "$home/failed.png" 2>/dev/null && cp "$home/failed.png" "${TMPDIR:-/tmp}/braidwell-workflow-failed.png"; exit 1; }
# The plug-in's window is the app's, less its bars and frame.
chrome_width=$((WIDTH - 946)) chrome_height=$((HEIGHT - 808))
shows_size() {
    local now; now=$(xdotool getwindowgeometry --shell "$window")
    [ "$(sed -n 's/^WIDTH=//p' <<<"$now")" -eq $(($1 + chrome_width)) ] && [ "$(sed -n 's/^HEIGHT=//p' <<<"$now")" -eq $(($2 + chrome_height)) ]
}
source "$(dirname "$0")/window_input.sh"
source "$(dirname "$0")/stray_keys.sh"

save_button=(284 13)      # "Save" in the strip
low_plot=(100 396)        # LOW's plot, away from its threshold line
# The knobs' value boxes, each pointed at over its last digit, where a double-click
# would select just the word under it.
ratio_value=(270 186)     # "4.0"
output_value=(775 186)    # "0.0 dB"
low_attack_value=(150 612) # "30.0 ms", right of LOW's attack knob
logo=(118 138)            # nothing to edit there
ratio_link=(368 112)      # "Shared", above Link Thr
stereo_box=(472 112)      # "Linked"; its menu lists the three modes under it
stereo_mid_side=(472 187)
lo_mid_focus=(309 575)    # "Mid+Side", beside LO MID's caption; its menu under it
focus_side=(309 626)
hi_mid_ratio_value=(634 723) # "4.0", right of HI MID's ratio knob

check_stray_keys

# Save: the name field has the keys at once.
click_for_dialog "${save_button[@]}"
xdotool type --delay 20 "Live Vocal"; sleep 0.3
key Return
saved "$preset" || fail "the preset was not saved"
first=$(fingerprint)

# The wheel over LOW's plot turns its threshold down from 0 dB; save under the same name, then refuse
# the replace prompt with Escape (back to the name) and Escape again.
wheel_down "${low_plot[@]}" 3
click_for_dialog "${save_button[@]}"
press_for_dialog Return   # the name is filled in: the prompt asks before replacing
press_for_dialog Escape   # not replaced: back to the name
press_for_dialog Escape   # closed
[ "$(fingerprint)" = "$first" ] || fail "the preset was replaced without asking"

# Now accept: the file holds the turned threshold.
click_for_dialog "${save_button[@]}"
press_for_dialog Return
key Return   # "Replace"
until_true replaced || fail "the preset was not replaced after Replace"
kill -0 "$pid" || fail "the app died"
echo "saved, asked before replacing, replaced on Replace"

# Typed values replace what the box shows: Return applies, and so does a click elsewhere.
type_value "${ratio_value[@]}" 3;        key Return
type_value "${output_value[@]}" -3;      click "${logo[@]}"
type_value "${low_attack_value[@]}" x;   key Return  # no number: refused
type_value "${ratio_value[@]}" 6;        key Escape  # cancelled
type_value "${output_value[@]}" abc;     key Return  # refused
click_for_dialog "${save_button[@]}"
xdotool type --delay 20 "Typed"; sleep 0.3
key Return
typed="$(dirname "$preset")/Typed.bwpreset"
saved "$typed" || fail "the preset with the typed values was not saved"
for expected in "ratio 3.0" "out -3.0" "att1 30.0"; do
    set -- $expected
    [ "$(saved_value "$typed" "$1")" = "$2" ] || fail "$1 is $(saved_value "$typed" "$1") after typing, not $2"
done
kill -0 "$pid" || fail "the app died"
echo "typed values replaced, applied, refused and cancelled as typed"

# The same name in other letters is the same preset: asked about, then replaced under the
# new spelling.
typed_before=$(md5sum < "$typed")
click_for_dialog "${save_button[@]}"
key ctrl+a
xdotool type --delay 20 "TYPED"; sleep 0.3
press_for_dialog Return   # asks before replacing "Typed"
[ "$(md5sum < "$typed")" = "$typed_before" ] || fail "\"Typed\" was replaced without asking"
key Return   # "Replace"
saved "$(dirname "$preset")/TYPED.bwpreset" || fail "the preset was not saved as TYPED"
until_true test ! -e "$typed" || fail "\"Typed\" is still there beside TYPED"
echo "a name in other letters asked before replacing, then took the new spelling"

# Mid/Side with LO MID's compressor on the side alone, each band its own ratio: Ratio
# Link to Per band hands every band the shared ratio typed above (3.0), then HI MID's is
# typed. The preset holds what the window shows.
pick_from_menu "${stereo_box[@]}" "${stereo_mid_side[@]}"
pick_from_menu "${lo_mid_focus[@]}" "${focus_side[@]}"
click "${ratio_link[@]}"
type_value "${hi_mid_ratio_value[@]}" 6.5; key Return
click_for_dialog "${save_button[@]}"
xdotool type --delay 20 "Mid Side"; sleep 0.3
key Return
modes="$(dirname "$preset")/Mid Side.bwpreset"
saved "$modes" || fail "the preset with the stereo modes was not saved"
for expected in "stereo 2.0" "focus2 2.0" "focus1 0.0" "ratiolink 1.0" "ratio 3.0" "ratio1 3.0" "ratio3 3.0" "ratio4 6.5"; do
    set -- $expected
    [ "$(saved_value "$modes" "$1")" = "$2" ] || fail "$1 is $(saved_value "$modes" "$1") in the saved preset, not $2"
done
kill -0 "$pid" || fail "the app died"
echo "Mid/Side, a band's focus and the bands' own ratios set in the window and saved"
