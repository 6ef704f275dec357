# Shared by the window tests and the window CPU benchmark; source it, then:
#   start_app APP [PERCENT]
# starts the Standalone app with a scratch HOME and XDG_CONFIG_HOME ($home and $home/xdg),
# both removed, and the app stopped, when the script exits, remembering the window size
# PERCENT if given; sets home, pid and size (its window's, once it is at least the
# plug-in's full 946 x 808 at 100 %).
#   wait_for_window PID WIDTH HEIGHT [SECONDS]
# waits until the app PID shows a window titled "QF Braidwell" that is mapped and at
# least WIDTH x HEIGHT, and prints its size. Only PID's own window counts (its
# _NET_WM_PID): another app's on the same display, as when tests run side by side, says
# nothing of this one. A window manager, the app's own start-up and a busy machine all
# decide when the window reaches its size, so the first sight of it proves nothing: it
# polls until the size is reached, and fails with the last size seen when it is not
# within SECONDS (30 by default). WINDOW_POLL_SECONDS sets the pause between polls (0.1
# by default; 0 polls as fast as it can).
# Needs xwininfo and xprop.

wait_for_window() {
    local pid=$1 want_width=$2 want_height=$3 seconds=${4:-30}
    local pause=${WINDOW_POLL_SECONDS:-0.1}
    local deadline=$((SECONDS + seconds)) id info width=0 height=0 seen="no window titled QF Braidwell"
    while [ "$SECONDS" -lt "$deadline" ]; do
        kill -0 "$pid" 2>/dev/null || { echo "the app exited early"; return 1; }
        # Every window of that title: the app keeps small hidden ones, and a window
        # manager's frame changes the order they are listed in.
        for id in $(xwininfo -root -tree 2>/dev/null | awk '/"QF Braidwell"/ { print $1 }'); do
            [ "$(xprop -id "$id" _NET_WM_PID 2>/dev/null | awk '{ print $NF }')" = "$pid" ] || continue
            info=$(xwininfo -id "$id" 2>/dev/null) || continue
            width=$(awk '/^ *Width:/ { print $2 }' <<<"$info")
            height=$(awk '/^ *Height:/ { print $2 }' <<<"$info")
            if grep -q 'Map State: IsViewable' <<<"$info"; then
                seen="window is only ${width}x${height}"
                if [ "$width" -ge "$want_width" ] && [ "$height" -ge "$want_height" ]; then
                    echo "${width}x${height}"
                    return 0
                fi
            elif [ "$seen" = "no window titled QF Braidwell" ]; then
                seen="window ${width}x${height} never shown"
            fi
        done
        sleep "$pause"
    done
    echo "$seen after ${seconds} s"
    return 1
}

start_app() {
    home=$(mktemp -d)
    if [ -n "${2:-}" ]; then
        mkdir -p "$home/xdg/Quillfen Audio"
        echo "$2" > "$home/xdg/Quillfen Audio/window-size.txt"
    fi
    HOME=$home XDG_CONFIG_HOME=$home/xdg "$1" > "$home/app.log" 2>&1 &
    pid=$!
    trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
    size=$(wait_for_window "$pid" 946 808) || { echo "$size"; cat "$home/app.log"; exit 1; }
}
