# A bare Debian system in a folder, for scripts that try things where a new user would
# (check-release.sh, check-debian13.sh). Sourced, not run; root only.
#   bare_debian SUITE     makes one (debootstrap --variant=minbase) in $bare_system, with
#                         /proc, /dev/pts and /dev/shm mounted; an EXIT trap removes it
#   in_bare_debian CMD... runs CMD there as root with a clean environment
#   bare_debian_remove    unmounts and deletes it (before making the next one)

bare_system=""

bare_debian()
{
    local suite=$1
    command -v debootstrap > /dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap > /dev/null
    bare_system=$(mktemp -d "/var/tmp/braidwell-$suite.XXXX")
    # It is the system's root folder: open to every user, as on a real system (mktemp made it
    # the owner's alone, and no other user could run anything in it).
    chmod 755 "$bare_system"
    trap bare_debian_remove EXIT
    debootstrap --variant=minbase "$suite" "$bare_system" http://deb.debian.org/debian > "$bare_system.log" 2>&1 \
        || { tail -20 "$bare_system.log"; return 1; }
    rm -f "$bare_system.log"
    mkdir -p "$bare_system/dev/pts" "$bare_system/dev/shm"
    # JACK and the virtual X server share memory through /dev/shm.
    mount -t proc proc "$bare_system/proc" \
        && mount -t devpts devpts "$bare_system/dev/pts" \
        && mount -t tmpfs -o mode=1777 tmpfs "$bare_system/dev/shm"
}

in_bare_debian()
{
    chroot "$bare_system" env -i PATH=/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root USER=root LANG=C.UTF-8 "$@"
}

bare_debian_remove()
{
    [ -n "$bare_system" ] || return 0
    local mount
    for mount in dev/shm dev/pts proc; do
        umount "$bare_system/$mount" 2> /dev/null || true
    done
    # Never delete through a mount that is still there (the host's /proc or /dev).
    if findmnt -rn -o TARGET | grep -q "^$bare_system/"; then
        echo "still mounted under $bare_system; left in place" >&2
    else
        rm -rf "$bare_system"
    fi
    rm -f "$bare_system".*log
    bare_system=""
}
