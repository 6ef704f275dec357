#!/usr/bin/env bash
# Qtractor's own scanner, as Qtractor runs it when it looks for CLAP plug-ins: one line
# "CLAP:<file>" on its input, one line per plug-in found on its output:
#   CLAP|name|audio in:out|MIDI in:out|parameters in:out|abilities|file|index|id
set -euo pipefail
clap=$1
# Every parameter the renderer lists, one a line under two lines of headings.
count=$(( $("$2" params | wc -l) - 2 ))
scanner=/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan
[ -x "$scanner" ] || { echo "Qtractor's scanner is missing: $scanner"; exit 1; }

found=$(printf 'CLAP:%s\n' "$clap" | HOME=$(mktemp -d) timeout 60 "$scanner")
echo "$found"
IFS='|' read -r format name audio midi parameters abilities file _ <<< "$found"
fail() { echo "$1"; exit 1; }
[ "$format" = CLAP ] || fail "not listed as a CLAP"
[ "$name" = "QF Braidwell" ] || fail "name: $name"
[ "$audio" = "2:2" ] || fail "audio channels: $audio"
[ "$midi" = "0:0" ] || fail "MIDI ports: $midi"
[ "$parameters" = "$count:0" ] || fail "parameters: $parameters, where the renderer lists $count"
[[ ",$abilities," == *",GUI,"* ]] || fail "no window listed: $abilities"
[ "$file" = "$clap" ] || fail "file: $file"
echo "Qtractor's scanner lists the CLAP with its $count parameters and its window"
