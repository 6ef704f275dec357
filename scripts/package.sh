#!/usr/bin/env bash
# The release, built from a clean tree (the committed sources, exported to a folder of
# their own, so nothing of a working tree or an earlier build gets in):
#   qf-braidwell-VERSION-linux-x86_64.tar.gz  the three plug-in formats, the Standalone
#       app, the renderer, install.sh (the user's folders, or system-wide) and INSTALL;
#   qf-braidwell_VERSION_amd64.deb  the same in the system's folders, its Depends
#       computed from the binaries by dpkg-shlibdeps.
# Usage: scripts/package.sh [OUTPUT_FOLDER]   (default: ./release)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/release}" && cd "${1:-$root/release}" && pwd)
version=$(sed -n 's/^project(Braidwell VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "no version in CMakeLists.txt"; exit 1; }
if [ -n "$(git -C "$root" status --porcelain)" ]; then
    echo "note: uncommitted changes are not in the release (it is built from HEAD)"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src"
git -C "$root" archive HEAD | tar -x -C "$work/src"
"$work/src/scripts/build.sh" release "$work/build" Braidwell_VST3 Braidwell_LV2 Braidwell_CLAP Braidwell_Standalone braidwell
bash "$work/src/scripts/check-binaries.sh" "$work/build"

artefacts="$work/build/plugin/Braidwell_artefacts/Release"
# The files each format needs, laid out under a prefix.
lay_out() { # PREFIX PLUGIN_LIB_DIR BIN_DIR
    mkdir -p "$1/$2/vst3" "$1/$2/lv2/QF Braidwell.lv2" "$1/$2/clap" "$1/$3"
    cp -r "$artefacts/VST3/QF Braidwell.vst3" "$1/$2/vst3/"
    cp "$artefacts/LV2/QF Braidwell.lv2/"*.ttl "$artefacts/LV2/QF Braidwell.lv2/QF Braidwell.so" "$1/$2/lv2/QF Braidwell.lv2/"
    install -m 644 "$artefacts/CLAP/QF Braidwell.clap" "$1/$2/clap/QF Braidwell.clap"
    install -m 755 "$artefacts/Standalone/QF Braidwell" "$1/$3/qf-braidwell"
    install -m 755 "$work/build/tools/render/braidwell" "$1/$3/braidwell"
    find "$1/$2" -type f -name '*.so' -exec chmod 644 {} +
}

# The tarball.
name="qf-braidwell-$version-linux-x86_64"
lay_out "$work/$name" lib bin
install -m 755 "$root/scripts/release/install.sh" "$work/$name/install.sh"
install -m 644 "$root/scripts/release/INSTALL" "$work/$name/INSTALL"
tar -C "$work" --owner=0 --group=0 -czf "$out/$name.tar.gz" "$name"

# The Debian package.
deb="$work/deb"
lay_out "$deb" usr/lib usr/bin
mkdir -p "$deb/usr/share/doc/qf-braidwell" "$deb/DEBIAN" "$work/shlibs/debian"
install -m 644 "$root/scripts/release/INSTALL" "$deb/usr/share/doc/qf-braidwell/INSTALL"
printf 'Source: qf-braidwell\n\nPackage: qf-braidwell\nArchitecture: amd64\n' > "$work/shlibs/debian/control"
binaries=("$deb/usr/lib/vst3/QF Braidwell.vst3/Contents/x86_64-linux/QF Braidwell.so" "$deb/usr/lib/lv2/QF Braidwell.lv2/QF Braidwell.so"
          "$deb/usr/lib/clap/QF Braidwell.clap" "$deb/usr/bin/qf-braidwell" "$deb/usr/bin/braidwell")
depends=$(cd "$work/shlibs" && dpkg-shlibdeps -O "${binaries[@]}" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "dpkg-shlibdeps found no dependencies"; exit 1; }
size=$(du -sk --exclude=DEBIAN "$deb" | cut -f1)
cat > "$deb/DEBIAN/control" <<CONTROL
Package: qf-braidwell
Version: $version
Architecture: amd64
Maintainer: Quillfen Audio <support@quillfen.audio>
Installed-Size: $size
Depends: $depends
Section: sound
Priority: optional
Homepage: https://quillfen.audio
Description: five-band parallel compressor (VST3, LV2, CLAP, Standalone, renderer)
 QF Braidwell splits the signal into five bands with phase-coherent crossovers,
 compresses each and mixes them with the dry signal. The package holds the VST3,
 LV2 and CLAP plug-ins, the Standalone app (qf-braidwell) and the command-line
 renderer (braidwell).
CONTROL
dpkg-deb --root-owner-group -Zxz --build "$deb" "$out/qf-braidwell_${version}_amd64.deb" >/dev/null
echo "Depends: $depends"
ls -l "$out/$name.tar.gz" "$out/qf-braidwell_${version}_amd64.deb"
