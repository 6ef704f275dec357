#!/usr/bin/env bash
# Where CI's minutes go.
#   source scripts/ci-times.sh; phase NAME COMMAND...
#       runs one phase and notes its time; when the shell exits, passed or failed, it
#       prints each phase's time and, for every build folder, the build's own time and
#       the targets that took longest to compile (read from ninja's log).
#   scripts/ci-times.sh [BUILD_FOLDER...]
#       the build folders' part alone (by default every build folder of the checkout).
ci_times_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ci_times_phases=()

# Per folder: the build's wall time and the targets' summed compile seconds
# (several run at once, so they add up to more than the wall time).
ci_times_builds() {
    python3 - "$@" <<'PYTHON'
import collections, os, re, sys
for folder in sys.argv[1:]:
    log = os.path.join(folder, '.ninja_log')
    if not os.path.exists(log):
        continue
    # The latest build of each step. In CI a folder is built once, from nothing (the
    # layer probes' small builds come after it), so this is that build.
    steps = {}
    for line in open(log):
        if not line.startswith('#'):
            start, end, _, output, _ = line.rstrip('\n').split('\t')
            steps[output] = (int(start), int(end))
    if not steps:
        continue
    wall = max(end for _, end in steps.values()) / 1000
    kinds, targets = collections.Counter(), collections.Counter()
    for output, (start, end) in steps.items():
        seconds = (end - start) / 1000
        match = re.search(r'CMakeFiles/([^/]+)\.dir/', output)
        target = match.group(1) if match else 'link ' + os.path.basename(output)
        kind = 'JUCE' if '/juce/modules/' in output else 'link' if not match else 'ours'
        kinds[kind] += seconds
        targets[target] += seconds
    print(f'{os.path.basename(folder.rstrip("/"))}: build {wall:.0f} s; compile seconds '
          + ', '.join(f'{k} {v:.0f}' for k, v in kinds.most_common()))
    for target, seconds in targets.most_common(6):
        print(f'    {seconds:6.0f}  {target}')
PYTHON
}

ci_times_report() {
    local status=$?
    echo
    echo "== CI phases"
    local line
    for line in "${ci_times_phases[@]}"; do echo "$line"; done
    ci_times_builds "$ci_times_root"/build-*/ "$ci_times_root"/build-aarch64/braidwell/ 2>/dev/null || true
    return $status
}

phase() {
    local name=$1 start=$SECONDS status=0
    shift
    [ ${#ci_times_phases[@]} -eq 0 ] && trap ci_times_report EXIT
    "$@" || status=$?
    ci_times_phases+=("$(printf '%6d s  %s%s' $((SECONDS - start)) "$name" "$([ $status -eq 0 ] || echo "  (failed: $status)")")")
    return $status
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    if [ $# -eq 0 ]; then set -- "$ci_times_root"/build-*/ "$ci_times_root"/build-aarch64/braidwell/; fi
    ci_times_builds "$@"
fi
