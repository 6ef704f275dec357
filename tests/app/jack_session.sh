# Shared by the JACK test and the window CPU benchmark; source it, then:
#   jack_session_start HOME       a private jackd with its dummy driver (no sound card)
#   app_settings HOME [STATE] [MUTE]
#                                 the Standalone app's settings file: the JACK device, the
#                                 input not muted (MUTE "asked" leaves the switch unset, as
#                                 before a first run), and optionally a saved state to load
#   app_start HOME APP            the app under HOME, its pid in $app_pid
#   jack_session_stop             ends the app and jackd
# Needs python3, jackd and jack_lsp.

app_pid=""
jackd_pid=""

jack_session_start() {
    export JACK_DEFAULT_SERVER="braidwell-$$"
    export JACK_NO_AUDIO_RESERVATION=1
    jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 > "$1/jackd.log" 2>&1 &
    jackd_pid=$!
    for _ in $(seq 1 50); do jack_lsp > /dev/null 2>&1 && return 0; sleep 0.1; done
    echo "jackd did not start:"; cat "$1/jackd.log"; return 1
}

app_settings() {
    mkdir -p "$1/.config"
    # A state goes in JUCE's own base-64 form: "size.chars", six bits at a time from the
    # lowest.
    python3 - "$1/.config/QF Braidwell.settings" "${2:-}" "${3:-}" <<'PY'
import sys
mute = '' if sys.argv[3] == 'asked' else '  <VALUE name="shouldMuteInput" val="0"/>\n'
state = ""
if sys.argv[2]:
    data = open(sys.argv[2], "rb").read()
    table = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
    bits = int.from_bytes(data, "little")
    chars = "".join(table[(bits >> (6 * i)) & 63] for i in range((len(data) * 8 + 5) // 6))
    state = '  <VALUE name="filterState" val="%d.%s"/>\n' % (len(data), chars)
with open(sys.argv[1], "w") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n'
            '  <VALUE name="audioSetup"><DEVICESETUP deviceType="JACK" audioOutputDeviceName="system"'
            ' audioInputDeviceName="system" audioDeviceRate="48000.0" audioDeviceBufferSize="256"/></VALUE>\n'
            + mute + state + '</PROPERTIES>\n')
PY
}

app_start() {
    HOME=$1 XDG_CONFIG_HOME=$1/.config "$2" > "$1/app.log" 2>&1 &
    app_pid=$!
}

jack_session_stop() {
    if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
    if [ -n "$jackd_pid" ]; then kill "$jackd_pid" 2>/dev/null || true; wait "$jackd_pid" 2>/dev/null || true; fi
}
