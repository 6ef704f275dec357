#!/usr/bin/env bash
# Tries the release where users are: for each Debian release given (default: trixie, the
# current stable, and bookworm), a bare system (debootstrap --variant=minbase) in which
# apt installs the .deb (its Depends must bring what it needs) and the system's own LV2
# hosts; there
#   - the installed renderer makes the demo and renders it with settings, with its report;
#   - the LV2 renders in that system's lv2apply and in its ffmpeg, equal to the renderer
#     within 1e-5 of the peak (the test suite's own check, run there);
#   - the CLAP runs in our CLAP host (braidwell_clap_check, built with the tests);
#   - the VST3 module loads, gives its factory and makes its component (braidwell_vst3_check);
#   - removing the package leaves none of its files;
#   - the tarball beside it installs for everyone with its install.sh, runs, and uninstalls
#     without a trace.
# Run before each release (it takes minutes and downloads each system); root.
# Usage: scripts/check-release.sh DEB CLAP_CHECK VST3_CHECK [SUITE...]
#   (the checks: build-test/tests/clap/braidwell_clap_check, build-test/tests/host/braidwell_vst3_check)
set -euo pipefail
deb=$(realpath "$1")
check=$(realpath "$2")
vst3check=$(realpath "$3")
shift 3
# The tarball beside the .deb, when package.sh made both.
tarball=$(ls "$(dirname "$deb")"/qf-braidwell-*-linux-x86_64.tar.gz 2>/dev/null | head -n 1 || true)
suites=("$@")
[ ${#suites[@]} -gt 0 ] || suites=(trixie bookworm)
uri=https://quillfen.audio/plugins/braidwell
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/bare-debian.sh"

status=0
for suite in "${suites[@]}"; do
    echo "== Debian $suite: a bare system"
    bare_debian "$suite" || exit 1
    system=$bare_system
    grep -h '^PRETTY_NAME' "$system/etc/os-release"
    cp "$deb" "$check" "$vst3check" "$root/tests/host/check_lv2_renders.sh" "$root/tests/host/lv2_folder.sh" "$system/tmp/"
    [ -z "$tarball" ] || cp "$tarball" "$system/tmp/"
    run() { in_bare_debian "$@"; }
    run apt-get update -q > /dev/null
    echo "-- apt installs the package, and lilv-utils, ffmpeg and python3 for the checks"
    run env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" lilv-utils ffmpeg python3 \
        > "$system.apt.log" 2>&1 || { tail -20 "$system.apt.log"; exit 1; }
    grep -E '^(Setting up|Unpacking) (qf-braidwell|libsndfile|libfreetype|libasound|libpng|libjpeg)' "$system.apt.log" \
        | sed 's/ (.*//' | sort -u
    run dpkg-query -W -f='installed: ${Package} ${Version}\n' qf-braidwell

    echo "-- the renderer"
    run braidwell demo /tmp/demo.wav | head -n 1
    run braidwell render /tmp/demo.wav /tmp/rendered.wav --set thr1=-24 --set lvl1=0 --set link=0
    echo "-- the LV2 in the system's lv2apply and ffmpeg, against the renderer"
    run bash /tmp/check_lv2_renders.sh "/usr/lib/lv2/QF Braidwell.lv2" "$uri" braidwell || status=1
    echo "-- the CLAP in our CLAP host"
    run "/tmp/$(basename "$check")" "/usr/lib/clap/QF Braidwell.clap" || status=1
    echo "-- the VST3 module"
    run "/tmp/$(basename "$vst3check")" "/usr/lib/vst3/QF Braidwell.vst3" || status=1

    echo "-- removing the package"
    run env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q qf-braidwell > /dev/null
    left=$(find "$system/usr/lib/vst3" "$system/usr/lib/lv2" "$system/usr/lib/clap" "$system/usr/bin" "$system/usr/share/doc" \
                -iname '*braidwell*' 2>/dev/null || true)
    if [ -n "$left" ]; then echo "left behind: $left"; status=1; else echo "nothing of it left"; fi

    if [ -n "$tarball" ]; then
        echo "-- the tarball, installed for everyone with its install.sh, then removed"
        run tar -xzf "/tmp/$(basename "$tarball")" -C /tmp
        folder=/tmp/$(basename "$tarball" .tar.gz)
        run bash "$folder/install.sh" --system
        run "/tmp/$(basename "$check")" "/usr/local/lib/clap/QF Braidwell.clap" | tail -n 1 || status=1
        run /usr/local/bin/braidwell render /tmp/demo.wav /tmp/from-tarball.wav | head -n 1 || status=1
        run bash "$folder/install.sh" --system --uninstall
        left=$(find "$system/usr/local" -iname '*braidwell*' 2>/dev/null || true)
        if [ -n "$left" ]; then echo "left behind: $left"; status=1; else echo "nothing of it left"; fi
    fi
    bare_debian_remove
done
exit $status
