#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the benchmarks need.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache python3
    juce-modules-source
    libasound2-dev libfreetype-dev libx11-dev libxext-dev libxrandr-dev libxinerama-dev
    libxcursor-dev libxcomposite-dev libgl-dev
    libebur128-dev libsndfile1-dev ffmpeg time
    libflac-dev libogg-dev libvorbis-dev libpng-dev libjpeg-dev zlib1g-dev
    libgtest-dev libbenchmark-dev
    lilv-utils liblilv-dev jalv lv2-dev sordi xvfb xauth x11-utils imagemagick xdotool
    # A window manager, for the window tests as users have them.
    openbox
    # The window's text, and so its reference images, in the font JUCE picks here.
    fonts-dejavu-core
    libjack-jackd2-dev jackd2
    # The CLAP 1.1 headers (under /usr/share/dpf/distrho/src/clap), and Qtractor's CLAP
    # scanner; real X input for the CLAP window's test.
    dpf-source qtractor libxtst-dev
    clang libclang-rt-14-dev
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
