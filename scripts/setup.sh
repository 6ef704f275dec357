#!/usr/bin/env bash
# One command from a fresh Debian 12 or 13 machine to a working plug-in: packages, a build of
# what is installed (no test suites), the install into the user's plug-in folders, then
# the built-in demo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

"$root/scripts/build.sh" release "$build" Braidwell_VST3 Braidwell_LV2 Braidwell_CLAP Braidwell_Standalone braidwell

artefacts="$build/plugin/Braidwell_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.lv2" "$HOME/.clap" "$HOME/.local/bin"
rm -rf "$HOME/.vst3/QF Braidwell.vst3" "$HOME/.lv2/QF Braidwell.lv2"
cp -r "$artefacts/VST3/QF Braidwell.vst3" "$HOME/.vst3/"
# The bundle's own files only: a build folder that once held the JUCE-wrapped LV2 may still
# have its library.
mkdir -p "$HOME/.lv2/QF Braidwell.lv2"
cp "$artefacts/LV2/QF Braidwell.lv2/"*.ttl "$artefacts/LV2/QF Braidwell.lv2/QF Braidwell.so" "$HOME/.lv2/QF Braidwell.lv2/"
# A new file, not the old one rewritten: a host that has the library loaded keeps its copy.
install -m 644 "$artefacts/CLAP/QF Braidwell.clap" "$HOME/.clap/QF Braidwell.clap"
install -m 755 "$artefacts/Standalone/QF Braidwell" "$HOME/.local/bin/qf-braidwell"

install -m 755 "$build/tools/render/braidwell" "$HOME/.local/bin/braidwell"
echo "Installed: ~/.local/bin/braidwell, ~/.local/bin/qf-braidwell, ~/.vst3/QF Braidwell.vst3, ~/.lv2/QF Braidwell.lv2, ~/.clap/QF Braidwell.clap"

"$build/tools/render/braidwell" demo "$root/braidwell-demo.wav"

# Debian puts ~/.local/bin on PATH only for login shells, and only if it existed at login.
case ":$PATH:" in
    *":$HOME/.local/bin:"*) ;;
    *) echo "Note: ~/.local/bin is not on your PATH, so 'braidwell' and 'qf-braidwell' are not found yet. Add it with:"
       echo "    echo 'export PATH=\"\$HOME/.local/bin:\$PATH\"' >> ~/.bashrc && export PATH=\"\$HOME/.local/bin:\$PATH\"" ;;
esac
