# Real X input for the window tests; source it once left and top (where the plug-in's
# 946 x 808 window is on the screen) and fail MESSAGE are defined. A busy machine delays
# the message thread: a step that opens something waits until it shows, and one that
# writes a file waits until it is there, as a user would, rather than for a fixed time.
#   click X Y, key KEY...           a click or keys, and a moment for them to be taken
#   until_true CMD...               polls CMD for up to 5 s
#   press_for_dialog KEY | click_for_dialog X Y
#                                   keys or a click that open (or change) a dialog, drawn
#                                   over the window's middle; fails when none shows
#   saved FILE                      polls for FILE, up to 5 s
#   saved_value FILE ID             a parameter's value as a saved preset holds it

click() { xdotool mousemove --sync $((left + $1)) $((top + $2)) click 1; sleep 0.5; }
key() { xdotool key --clearmodifiers "$@"; sleep 0.5; }
until_true() { for _ in $(seq 50); do "$@" && return 0; sleep 0.1; done; return 1; }

middle() { import -window root -crop 200x40+$((left + 373))+$((top + 384)) rgb:- 2>/dev/null | md5sum; }
changed_from() { [ "$(middle)" != "$1" ]; }
click_for_dialog() {
    local before; before=$(middle)
    click "$@"
    until_true changed_from "$before" || fail "a click at $1 $2 showed no dialog"
}
press_for_dialog() {
    local before; before=$(middle)
    key "$@"
    until_true changed_from "$before" || fail "$* changed no dialog"
}

saved() { until_true test -s "$1"; }
saved_value() {
    python3 - "$1" "$2" <<'PYTHON'
import re, sys
found = re.search(rb'<PARAM id="%s" value="([^"]*)"' % re.escape(sys.argv[2].encode()), open(sys.argv[1], 'rb').read())
print(float(found.group(1)) if found else 'missing')
PYTHON
}
