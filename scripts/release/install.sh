#!/usr/bin/env bash
# Installs QF Braidwell from this folder.
#   ./install.sh              for you: ~/.vst3, ~/.lv2, ~/.clap and ~/.local/bin
#   sudo ./install.sh --system   for everyone: /usr/local/lib/{vst3,lv2,clap} and /usr/local/bin
#   ./install.sh --uninstall  (with --system too) removes what it installed
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
system=0 uninstall=0
for arg in "$@"; do
    case $arg in
        --system) system=1 ;;
        --uninstall) uninstall=1 ;;
        *) echo "usage: $0 [--system] [--uninstall]"; exit 2 ;;
    esac
done
if [ $system -eq 1 ]; then
    vst3=/usr/local/lib/vst3 lv2=/usr/local/lib/lv2 clap=/usr/local/lib/clap bin=/usr/local/bin
else
    vst3=$HOME/.vst3 lv2=$HOME/.lv2 clap=$HOME/.clap bin=$HOME/.local/bin
fi
installed=("$vst3/QF Braidwell.vst3" "$lv2/QF Braidwell.lv2" "$clap/QF Braidwell.clap" "$bin/qf-braidwell" "$bin/braidwell")
rm -rf "${installed[@]}"
if [ $uninstall -eq 1 ]; then
    echo "Removed QF Braidwell from $vst3, $lv2, $clap and $bin."
    exit 0
fi
mkdir -p "$vst3" "$lv2" "$clap" "$bin"
cp -r "$here/lib/vst3/QF Braidwell.vst3" "$vst3/"
cp -r "$here/lib/lv2/QF Braidwell.lv2" "$lv2/"
# A new file rather than the old one rewritten: a host that has it loaded keeps its copy.
install -m 644 "$here/lib/clap/QF Braidwell.clap" "$clap/"
install -m 755 "$here/bin/qf-braidwell" "$here/bin/braidwell" "$bin/"
echo "Installed: ${installed[*]}"
command -v braidwell > /dev/null || echo "Note: $bin is not on your PATH."
