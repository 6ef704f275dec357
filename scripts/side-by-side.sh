# Sourced by the scripts that run two jobs at once, one a core.
#   side_by_side LOG_FOLDER COMMAND...
# runs each COMMAND (a string, which may name a function of the calling script) in the
# background with its output in a log of its own, then prints the logs in the order given
# and returns non-zero if any command failed.
side_by_side() {
    local logs=$1 status=0 command i
    shift
    rm -rf "$logs" && mkdir -p "$logs"
    local pids=()
    for command in "$@"; do
        eval "$command" > "$logs/${#pids[@]}.log" 2>&1 &
        pids+=($!)
    done
    for i in "${!pids[@]}"; do
        wait "${pids[$i]}" || status=1
        cat "$logs/$i.log"
    done
    return "$status"
}
