#!/usr/bin/env bash
# The Standalone app on large screens, driven with real X input: the whole window, with
# JUCE's title and notice bars and any frame, stays on the screen at every size it offers.
# On 3840 x 2400, with the window dragged low, 200 % chosen from the size menu grows it from
# its top left corner, and it moves up to keep its bottom on the screen: under openbox, and
# with no window manager, where nothing else would move it. On 3840 x 1650, which holds
# the editor at 200 % but not the window around it, a remembered 200 % opens at 150 %, the
# largest that fits, and stays there when the window manager answers the window's first
# size late, after the app's own; the menu greys 200 % out (under openbox).
# Usage: check_window_screen.sh APP
set -euo pipefail
app=$1
here=$(dirname "$0")
# Each case a display of its own.
if [ -z "${BRAIDWELL_SCREEN:-}" ]; then
    for case in "3840x2400 openbox" "3840x2400 none" "3840x1650 openbox"; do
        read -r screen manager <<<"$case"
        run=(bash "$0" "$@")
        [ "$manager" = openbox ] && run=(bash "$here/with_window_manager.sh" "${run[@]}")
        BRAIDWELL_SCREEN=$screen BRAIDWELL_MANAGER=$manager xvfb-run -a -s "-screen 0 ${screen}x24" "${run[@]}"
    done
    exit 0
fi
source "$here/app_window.sh"
read -r screen_width screen_height <<<"${BRAIDWELL_SCREEN/x/ }"

fail() { echo "$BRAIDWELL_SCREEN, $BRAIDWELL_MANAGER: $1"; import -window root -resize 50% "${TMPDIR:-/tmp}/braidwell-screen-failed.png" 2>/dev/null || true; exit 1; }
# The app's window once the window manager has placed it: the same geometry twice.
settled() {
    local before="" now
    for _ in $(seq 50); do
        now=$(xdotool getwindowgeometry --shell "$window")
        [ "$now" = "$before" ] && { eval "$now"; return 0; }
        before=$now; sleep 0.3
    done
    fail "the window did not settle"
}
# The whole window, with any frame the window manager put around it, on the screen.
on_screen() {
    local frame left=0 right=0 top=0 bottom=0
    frame=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '[0-9][0-9, ]*$' || true)
    [ -n "$frame" ] && IFS=', ' read -r left right top bottom <<<"$frame"
    [ $((X - left)) -ge 0 ] && [ $((Y - top)) -ge 0 ] \
        && [ $((X + WIDTH + right)) -le "$screen_width" ] && [ $((Y + HEIGHT + bottom)) -le "$screen_height" ]
}
# Right-clicks the size button (its place at the size shown, plugin_height high) and sets
# menu_x, menu_y, menu_width and menu_height to the menu's place. A reason given says why
# the button might not be there.
open_size_menu() {
    xdotool mousemove --sync $((X + WIDTH - 29)) $((Y + HEIGHT - plugin_height + 13)) click 3
    local geometry
    for _ in $(seq 50); do
        geometry=$(xwininfo -root -children | awk '$2 == "\"menu\":" { print $(NF - 1); exit }')
        [ -n "$geometry" ] && { read -r menu_width menu_height menu_x menu_y <<<"$(tr 'x+' '  ' <<<"$geometry")"; return 0; }
        sleep 0.1
    done
    fail "a right-click on the size button opened no menu${1:+ ($1)}"
}
# Clicks the menu's sixth and last item, 200 %, as a hand does: JUCE's menu reads the
# button on a timer of its own and takes no click in its first quarter of a second.
click_200() {
    xdotool mousemove --sync $((menu_x + menu_width / 2)) $((menu_y + menu_height * 11 / 12))
    sleep 0.3
    xdotool mousedown 1; sleep 0.15; xdotool mouseup 1
}

if [ "$BRAIDWELL_SCREEN" = 3840x2400 ]; then
    start_app "$app"
    window=$(xdotool search --sync --onlyvisible --name '^QF Braidwell$' | head -n 1)
    settled
    plugin_height=808
    chrome=$((HEIGHT - 808))
    # Dragged low, as far as 100 % stays on the screen.
    xdotool windowmove "$window" 1000 $((screen_height - HEIGHT - 100))
    for _ in $(seq 50); do settled; [ "$Y" -eq $((screen_height - HEIGHT - 100)) ] && break; done
    on_screen || fail "at 100 % the window is off the screen: ${WIDTH}x${HEIGHT}+$X+$Y"
    open_size_menu
    click_200
    for _ in $(seq 50); do settled; [ "$HEIGHT" -eq $((1616 + chrome)) ] && break; done
    [ "$HEIGHT" -eq $((1616 + chrome)) ] || fail "200 % from the menu gave a window ${WIDTH}x${HEIGHT}"
    on_screen || fail "at 200 % the window runs off the screen: ${WIDTH}x${HEIGHT}+$X+$Y"
    echo "$BRAIDWELL_SCREEN, $BRAIDWELL_MANAGER: 200 % from the menu, the window ${WIDTH}x${HEIGHT}+$X+$Y lies on the screen"
else
    start_app "$app" 200
    window=$(xdotool search --sync --onlyvisible --name '^QF Braidwell$' | head -n 1)
    settled
    # 150 %: the editor 1419 x 1212, and the app's bars below its title.
    [ "$WIDTH" -eq $((1419 + 2)) ] || fail "a remembered 200 % opened as a window ${WIDTH}x${HEIGHT}, not at 150 %"
    on_screen || fail "the window runs off the screen: ${WIDTH}x${HEIGHT}+$X+$Y"
    [ "$(cat "$home/xdg/Quillfen Audio/window-size.txt")" = 200 ] || fail "the remembered 200 % was forgotten"
    # The window manager's late answer to the window's first size, the one at 200 %: the
    # editor keeps its size in it, and the window takes 150 %'s again with the answer to
    # the app's own. Stepping down again, the app sizes its window for 125 % at once with
    # JUCE 7; JUCE 8 keeps what it lays out while it reads a size from the X server to
    # itself, and the size button, no longer at 150 %'s place, shows it.
    chrome=$((HEIGHT - 1212))
    xdotool windowsize "$window" $((1892 + 2)) $((1616 + chrome))
    for _ in $(seq 50); do settled; [ "$WIDTH" -ne $((1419 + 2)) ] && break; done
    [ "$WIDTH" -eq $((1892 + 2)) ] || fail "after a late size for 200 %, the editor stepped down again: a window ${WIDTH}x${HEIGHT}"
    xdotool windowsize "$window" $((1419 + 2)) $((1212 + chrome))
    for _ in $(seq 50); do settled; [ "$WIDTH" -eq $((1419 + 2)) ] && break; done
    [ "$WIDTH" -eq $((1419 + 2)) ] && [ "$HEIGHT" -eq $((1212 + chrome)) ] || fail "150 %'s size given back made a window ${WIDTH}x${HEIGHT}"
    plugin_height=1212
    open_size_menu "not at 150 % after the window manager's late size?"
    click_200 # greyed out: the click changes nothing
    xdotool key Escape
    settled
    [ "$WIDTH" -eq $((1419 + 2)) ] || fail "200 % was offered and chosen on a screen that cannot hold it: ${WIDTH}x${HEIGHT}"
    echo "$BRAIDWELL_SCREEN, $BRAIDWELL_MANAGER: a remembered 200 % opened at 150 %, ${WIDTH}x${HEIGHT}+$X+$Y, and 200 % was not offered"
fi
