#!/usr/bin/env bash
# The README's two commands where a new user on Debian 13 runs them: a bare trixie
# (debootstrap --variant=minbase), a clean clone of the committed tree (HEAD; changes not
# committed are not tried), then scripts/setup.sh and scripts/test.sh in it, as root (a
# bare system has no sudo; install-deps.sh calls apt itself as root). Reports each
# command's time and ctest's count; exits non-zero if either fails.
# Run before each release and weekly (it downloads the system and builds everything from
# an empty compiler cache: about half an hour on two cores); root.
# Usage: scripts/check-debian13.sh [--keep]   (--keep leaves the system for a look inside)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/bare-debian.sh"
[ "$(id -u)" -eq 0 ] || { echo "check-debian13.sh: run as root (debootstrap, chroot, mounts)" >&2; exit 1; }
keep=0
[ "${1:-}" = "--keep" ] && keep=1

commit=$(git -C "$root" rev-parse HEAD)
git -C "$root" diff --quiet HEAD || echo "note: uncommitted changes in $root are not part of this run"

seconds() { date +%s; }
started=$(seconds)
echo "== a bare Debian 13"
bare_debian trixie
[ $keep -eq 0 ] || trap - EXIT
grep -h '^PRETTY_NAME' "$bare_system/etc/os-release"
made=$(seconds)

clone=/root/braidwell
git clone -q --no-hardlinks "$root" "$bare_system$clone"
git -C "$bare_system$clone" checkout -q --detach "$commit"
echo "clone of $(git -C "$root" log -1 --format='%h %s' "$commit" | cut -c1-100)"

# The commands' whole output outlives the system.
log=$(mktemp -d "/var/tmp/braidwell-debian13-logs.XXXX")
status=0
step()
{
    local name=$1 t0
    shift
    t0=$(seconds)
    if in_bare_debian bash -c "cd $clone && $*" > "$log/$name.log" 2>&1; then
        echo "$name: passed in $(($(seconds) - t0)) s"
    else
        echo "$name: FAILED after $(($(seconds) - t0)) s; the end of its output:"
        tail -n 40 "$log/$name.log"
        status=1
    fi
}

echo "== scripts/setup.sh"
step setup scripts/setup.sh
in_bare_debian dpkg-query -W -f='JUCE: ${Package} ${Version}; ' juce-modules-source 2> /dev/null || true
in_bare_debian g++ --version 2> /dev/null | head -n 1 || true
[ -s "$bare_system$clone/braidwell-demo.wav" ] && echo "the demo: $(stat -c %s "$bare_system$clone/braidwell-demo.wav") bytes"

if [ $status -eq 0 ]; then
    echo "== scripts/test.sh"
    step test scripts/test.sh
    grep -E 'tests failed out of|Total Test time|\((Failed|Timeout|SEGFAULT|Subprocess aborted)\)|Not Run' "$log/test.log" || true
fi

echo "== Debian 13: $([ $status -eq 0 ] && echo passed || echo FAILED); system made in $((made - started)) s, all in $(($(seconds) - started)) s"
echo "logs: $log"
[ $keep -eq 0 ] || echo "kept: $bare_system (unmount dev/shm, dev/pts and proc before deleting it)"
exit $status
