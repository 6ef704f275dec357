#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need, named as the
# release it runs on names them (Debian 12 bookworm or 13 trixie; anything else is refused
# before apt is asked for anything).
set -euo pipefail

release=$(. /etc/os-release 2>/dev/null && echo "${ID:-}-${VERSION_CODENAME:-}")
case "$release" in
    # clang's runtime (libFuzzer and the sanitizers' libraries) is named for clang's version,
    # which the release fixes: the one its own clang package installs.
    # JACK's command-line clients (jack_lsp and the like, which the app's tests use) came
    # with jackd2 until Debian 13 moved them to a package of their own.
    debian-bookworm) release_packages=(libclang-rt-14-dev) ;;
    debian-trixie) release_packages=(libclang-rt-19-dev jack-example-tools) ;;
    *)
        pretty=$(. /etc/os-release 2>/dev/null && echo "${PRETTY_NAME:-}")
        echo "install-deps.sh: this system is ${pretty:-unknown (no /etc/os-release)}; the build's packages are" >&2
        echo "known for Debian 12 (bookworm) and Debian 13 (trixie) only. Install their equivalents by hand" >&2
        echo "(the list is in scripts/install-deps.sh), or build on one of those." >&2
        exit 1
        ;;
esac

packages=(
    build-essential cmake ninja-build pkg-config ccache python3
    juce-modules-source
    libasound2-dev libfreetype-dev libx11-dev libxext-dev libxrandr-dev libxinerama-dev
    libxcursor-dev libxcomposite-dev libgl-dev
    libebur128-dev libsndfile1-dev ffmpeg time
    # The renderer's tests: sox's streams, and a folder that does not tell upper from lower
    # case (exFAT through FUSE, which needs no driver in the kernel).
    sox exfat-fuse exfatprogs
    # Mastered music a person made, for the factory presets' tests on program material.
    asc-music
    libflac-dev libogg-dev libvorbis-dev libpng-dev libjpeg-dev zlib1g-dev
    libgtest-dev libbenchmark-dev
    lilv-utils liblilv-dev jalv lv2-dev sordi xvfb xauth x11-utils imagemagick xdotool
    # A window manager, for the window tests as users have them.
    openbox
    # Ardour's headless Lua session tool (ardour7-lua on Debian 12, ardour8-lua on 13), a DAW
    # the host tests load the plug-ins in.
    ardour
    # The window's text, and so its reference images, in the font JUCE picks here.
    fonts-dejavu-core
    libjack-jackd2-dev jackd2
    # The CLAP 1.1 headers (under /usr/share/dpf/distrho/src/clap), and Qtractor's CLAP
    # scanner; real X input for the CLAP window's test.
    dpf-source qtractor libxtst-dev
    clang "${release_packages[@]}"
    g++-aarch64-linux-gnu libc6-dev-arm64-cross qemu-user
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
