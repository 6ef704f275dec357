#!/usr/bin/env bash
# Runs a command on the current display under openbox, as users' desktops have a window
# manager: it places windows and takes the keyboard focus at every click.
# Usage: with_window_manager.sh COMMAND [ARGS...]
set -euo pipefail
openbox > /dev/null 2>&1 &
wm=$!
probe=""
trap 'kill $probe "$wm" 2>/dev/null || true' EXIT
# openbox is ready once it frames a window: until then a window mapped may stay unmapped.
# A probe that ends before it is framed is started again; one never framed costs only the
# wait (the tests wait for their own windows).
for _ in 1 2 3; do
    xmessage -name braidwell-wm-probe -geometry +0+0 ready > /dev/null 2>&1 &
    probe=$!
    framed=0
    for _ in $(seq 100); do
        if xwininfo -name braidwell-wm-probe -tree 2>/dev/null | grep -q 'Parent window id: 0x[0-9a-f]* (has no name)'; then
            framed=1
            break
        fi
        kill -0 "$probe" 2>/dev/null || break
        sleep 0.1
    done
    kill "$probe" 2>/dev/null || true
    wait "$probe" 2>/dev/null || true
    probe=""
    [ $framed -eq 1 ] && break
done
"$@"
