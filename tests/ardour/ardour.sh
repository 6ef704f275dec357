# Sourced by the tests that run Ardour headless: its Lua session tool builds and reads
# sessions on the Dummy backend (session.lua), its export tool renders them. Reusable by any
# test that needs a session with our LV2 on a track.
#
#   ardour_setup WORK BUNDLE        Ardour's tools, a home of its own in WORK, and an LV2 path
#                                   that holds BUNDLE alone
#   ardour_new_session DIR URI WAV [SYMBOL=VALUE...]
#                                   a session in DIR (named after it) with one stereo track
#                                   playing WAV, the plug-in URI as its first insert, each
#                                   SYMBOL set through the insert's controls
#   ardour_values DIR URI           "SYMBOL VALUE" for each control input of the insert, as the
#                                   session loads
#   ardour_export DIR OUT           the session's range through the master bus, 32-bit float
#
# Ardour is a package install-deps.sh installs (ardour7-* on Debian 12, ardour8-* on 13).
# Where it is missing because the packages were never installed, the test is skipped (exit
# 77, ctest's SKIP_RETURN_CODE) and says so; where the package is installed but its tools
# are not there, it fails.

ardour_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$ardour_dir/../host/lv2_folder.sh"

ardour_setup() {
    local work=$1 bundle=$2 version
    ardour_lua=""
    for version in 8 7; do
        if command -v "ardour$version-lua" >/dev/null && command -v "ardour$version-export" >/dev/null; then
            ardour_lua="ardour$version-lua"; ardour_export_tool="ardour$version-export"; break
        fi
    done
    if [ -z "$ardour_lua" ]; then
        if ! dpkg-query -W -f='${Status}' ardour 2>/dev/null | grep -q "install ok installed"; then
            echo "SKIPPED: Ardour is not installed (scripts/install-deps.sh installs it)"
            exit 77
        fi
        echo "the ardour package is installed, but neither ardour7-lua nor ardour8-lua with its export tool is"
        exit 1
    fi
    # Ardour keeps its configuration, plug-in cache and recent sessions under the home.
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
    mkdir -p "$HOME"
    LV2_PATH=$(lv2_folder "$bundle" "$work")
    export LV2_PATH
}

# The plug-in's LV2 ports by symbol, as lilv reads the bundle: "SYMBOL INDEX" lines.
ardour_ports() {
    lv2info "$1" | awk '/^[ \t]*Port [0-9]+:/ { port = $2; sub(":", "", port) }
                        /^[ \t]*Symbol:/ { print $2, port }'
}

# Runs session.lua in a mode; Ardour's tool says nothing by its exit status of a script
# that failed, so the script's last line must be what it prints on success.
ardour_lua_run() { # mode dir uri [set]
    local out
    out=$(ARDOUR_MODE=$1 ARDOUR_DIR=$2 ARDOUR_NAME=$(basename "$2") ARDOUR_PLUGIN=$3 ARDOUR_SET=${4:-} \
        timeout 120 "$ardour_lua" "$ardour_dir/session.lua" 2>&1) || { echo "$out" >&2; return 1; }
    if grep -q "^session.lua: \|^Error: " <<<"$out"; then echo "$out" >&2; return 1; fi
    echo "$out"
}

ardour_new_session() {
    local dir=$1 uri=$2 wav=$3 set="" setting port
    shift 3
    local ports
    ports=$(ardour_ports "$uri")
    for setting in "$@"; do
        port=$(awk -v s="${setting%%=*}" '$1 == s { print $2 }' <<<"$ports")
        [ -n "$port" ] || { echo "no LV2 port ${setting%%=*}" >&2; return 1; }
        set+=" $port=${setting#*=}"
    done
    ardour_lua_run create "$dir" "$uri" "$set" >/dev/null || return 1
    python3 "$ardour_dir/place_audio.py" "$dir/$(basename "$dir").ardour" Track "$wav"
}

ardour_values() {
    local dir=$1 uri=$2 out
    out=$(ardour_lua_run read "$dir" "$uri") || return 1
    grep -q "^end$" <<<"$out" || { echo "$out" >&2; return 1; }
    # Port indices to symbols.
    awk 'NR == FNR { symbol[$2] = $1; next } /^[0-9]+ / { print symbol[$1], $2 }' \
        <(ardour_ports "$uri") <(grep -E "^[0-9]+ " <<<"$out")
}

ardour_export() {
    local dir=$1 out=$2 log
    log=$(timeout 120 "$ardour_export_tool" -b float -o "$out" "$dir" "$(basename "$dir")" 2>&1) \
        || { echo "$log" >&2; return 1; }
    [ -s "$out" ] || { echo "$log" >&2; echo "Ardour exported nothing" >&2; return 1; }
}
