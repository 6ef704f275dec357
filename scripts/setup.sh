#!/usr/bin/env bash
# One command from a fresh Debian 12 machine to a working plug-in: packages, build,
# install into the user's plug-in folders, then the built-in demo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

"$root/scripts/install-deps.sh"

# Paths relative to the checkout, so clones share cached objects.
export CCACHE_BASEDIR="$root"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
cmake --build "$build"

artefacts="$build/plugin/Braidwell_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.lv2" "$HOME/.local/bin"
rm -rf "$HOME/.vst3/QF Braidwell.vst3" "$HOME/.lv2/QF Braidwell.lv2"
cp -r "$artefacts/VST3/QF Braidwell.vst3" "$HOME/.vst3/"
cp -r "$artefacts/LV2/QF Braidwell.lv2" "$HOME/.lv2/"
install -m 755 "$artefacts/Standalone/QF Braidwell" "$HOME/.local/bin/qf-braidwell"
echo "Installed: ~/.vst3/QF Braidwell.vst3, ~/.lv2/QF Braidwell.lv2, ~/.local/bin/qf-braidwell"

if [ -x "$build/tools/render/braidwell" ]; then
    install -m 755 "$build/tools/render/braidwell" "$HOME/.local/bin/braidwell"
    echo "Installed: ~/.local/bin/braidwell"
    "$build/tools/render/braidwell" demo "$root/braidwell-demo.wav"
fi
