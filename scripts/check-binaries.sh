#!/usr/bin/env bash
# What each binary users install needs from the system it runs on: its shared libraries
# (readelf's NEEDED) and its newest glibc symbol version (objdump). Fails on a library
# outside the list below, a glibc newer than the floor, or an audio codec's code in it.
#
# The list: glibc (libc, libm, ld-linux) and what every Linux desktop has with these
# names: FreeType (text), libpng 1.6, libjpeg 6.2 (libjpeg-turbo) and zlib (JUCE's image
# code), and ALSA for the Standalone app (which opens the audio device). X11, Xext,
# Xrandr, Xinerama, Xcursor, GL and JACK are loaded at run time by JUCE, not linked.
# The renderer also needs libsndfile (which reads and writes its audio files), which its
# package depends on.
# The floor: glibc 2.35 (Debian 12 and 13, Ubuntu 22.04 and later, Fedora 36 and later).
# Releases are built on Debian 12 (package.sh), and all of the above holds there. A build on
# Debian 13 is held to that system's own floor: glibc 2.38, whose headers give every program
# C23's names for strtol and the like (__isoc23_*) and a newer fmod; and, built with JUCE 8,
# fontconfig as well, through which JUCE 8 finds fonts (every desktop has it).
# Usage: check-binaries.sh BUILD_DIR
set -euo pipefail
build=$1
artefacts="$build/plugin/Braidwell_artefacts/Release"
floor=2.35
desktop="libc.so.6 libm.so.6 ld-linux-x86-64.so.2 libfreetype.so.6 libpng16.so.16 libjpeg.so.62 libz.so.1"
glibc=$(getconf GNU_LIBC_VERSION | sed 's/^glibc //')
if [ "$(printf '%s\n2.38\n' "$glibc" | sort -V | head -n 1)" = "2.38" ]; then floor=2.38; fi
if grep -q '^JUCE_DIR:.*/JUCE-8\.' "$build/CMakeCache.txt"; then desktop="$desktop libfontconfig.so.1"; fi
echo "held to glibc $floor (this system has $glibc) and: $desktop"

status=0
check() {
    local file=$1 allowed=$2 needed newest codecs
    # No audio codec in what plays in a host: JUCE's readers and writers are left out.
    codecs=$(nm -C "$file" 2>/dev/null | grep -ciE 'FlacAudioFormat|FLAC__|OggVorbis|MP3AudioFormat' || true)
    needed=$(readelf -d "$file" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' | tr '\n' ' ')
    newest=$(objdump -T "$file" | grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -uV | tail -n 1)
    printf '%-28s glibc %-5s needs: %s\n' "$(basename "$file")" "$newest" "$needed"
    [ "$codecs" -eq 0 ] || { echo "  holds audio codec code ($codecs symbols)"; status=1; }
    for lib in $needed; do
        case " $allowed " in
            *" $lib "*) ;;
            *) echo "  $lib is not on the list"; status=1 ;;
        esac
    done
    if [ "$(printf '%s\n%s\n' "$newest" "$floor" | sort -V | tail -n 1)" != "$floor" ]; then
        echo "  needs glibc $newest, newer than $floor"; status=1
    fi
}

check "$artefacts/VST3/QF Braidwell.vst3/Contents/x86_64-linux/QF Braidwell.so" "$desktop"
check "$artefacts/LV2/QF Braidwell.lv2/QF Braidwell.so" "$desktop"
check "$artefacts/CLAP/QF Braidwell.clap" "$desktop"
check "$artefacts/Standalone/QF Braidwell" "$desktop libasound.so.2"
check "$build/tools/render/braidwell" "$desktop libsndfile.so.1"
exit $status
