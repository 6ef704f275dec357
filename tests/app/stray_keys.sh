# Shared by the window tests; source it after window_input.sh, with these defined:
#   type_value X Y TEXT (as the tests have it), shows_size WIDTH HEIGHT (whether the
#   plug-in's window is that size now).
# Then check_stray_keys: keys reach only what visibly has them. A click on Bypass and
# then on the graph, a graph number typed and closed with Return, or a click on the size
# button and the pointer moved away leave no button holding the keyboard, so a Return or
# a Space after them presses nothing. Each stray key is followed by a click whose outcome tells
# whether the key pressed the button first, so nothing waits for what must not happen.
# Leaves the window as it found it: bypass off, 100 %, LOW's threshold unchanged.

# The header's Bypass button lit (blue), at the window's 100 %; the screenshot is JUCE's.
bypass_lit() {
    import -window root -crop 1x1+$((left + 760))+$((top + 40)) -depth 8 txt:- 2>/dev/null \
        | python3 -c 'import re, sys; r, g, b = (int(x) for x in re.search(r"\((\d+),(\d+),(\d+)", sys.stdin.read().splitlines()[-1]).groups()); sys.exit(0 if b > 192 and r < 128 else 1)'
}
bypass_off() { ! bypass_lit; }

check_stray_keys() {
    local bypass=(778 47) low_plot=(100 396) low_threshold_value=(70 321) size=(918 13)
    until_true bypass_off || fail "Bypass is on before the stray keys"

    click "${bypass[@]}"
    until_true bypass_lit || fail "a click on Bypass did not turn it on"
    click "${low_plot[@]}"
    key Return; key space
    click "${bypass[@]}"   # off, unless a stray key turned it off first
    until_true bypass_off || fail "a Return or Space after a click on the graph pressed Bypass"

    type_value "${low_threshold_value[@]}" 0; key Return  # the number as it is, typed and closed
    key Return; key space
    click "${bypass[@]}"   # on, unless a stray key turned it on first
    until_true bypass_lit || fail "a Return or Space after a graph number closed pressed Bypass"
    click "${bypass[@]}"
    until_true bypass_off || fail "a click did not turn Bypass off again"

    # The size button clicked round to 100 % again, the pointer moved off to the graph, two
    # Returns and a Space: the next click on the button makes the window 85 % (had the keys
    # cycled the size on, the click would land where the button no longer is).
    click "${size[@]}";  until_true shows_size 804 687 || fail "the size button did not make the window 85 %"
    click 780 11;        until_true shows_size 710 606 || fail "the size button did not make the window 75 %"
    click 688 10;        until_true shows_size 946 808 || fail "the size button did not bring the window back to 100 %"
    xdotool mousemove --sync $((left + low_plot[0])) $((top + low_plot[1]))
    key Return; key Return; key space
    click "${size[@]}"
    until_true shows_size 804 687 || fail "a Return or Space after the pointer left the size button pressed it"
    click 780 11;        until_true shows_size 710 606 || fail "the size button did not make the window 75 %"
    click 688 10;        until_true shows_size 946 808 || fail "the size button did not bring the window back to 100 %"
    echo "stray keys: a Return or Space after a click on the graph, a closed graph number or the size button pressed nothing"
}
