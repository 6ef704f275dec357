"""Puts a WAV file on a session's track as one region from the session's start, and makes
the session's range the file's length, as importing it in Ardour's window would: the file
is copied into the session's audio files, one source per channel, with no fades.
Ardour's Lua session tool cannot import (its import is the editor's), so the session file
is edited while no Ardour has it open.
Usage: place_audio.py SESSION.ardour TRACK WAV"""
import os
import shutil
import sys
import xml.etree.ElementTree as ET

session_file, track, wav = sys.argv[1:4]
tree = ET.parse(session_file)
root = tree.getroot()

# The WAV's header, for 32-bit float (format 3) as well as PCM, whose frames Python's wave
# module will not read; only its length and channels are wanted.
with open(wav, "rb") as f:
    data = f.read()
if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
    sys.exit(f"{wav}: not a WAV file")
chunks, pos = {}, 12
while pos + 8 <= len(data):
    size = int.from_bytes(data[pos + 4:pos + 8], "little")
    chunks.setdefault(data[pos:pos + 4], (pos + 8, size))
    pos += 8 + size + (size & 1)
fmt_at, _ = chunks[b"fmt "]
channels = int.from_bytes(data[fmt_at + 2:fmt_at + 4], "little")
rate = int.from_bytes(data[fmt_at + 4:fmt_at + 8], "little")
frame_bytes = int.from_bytes(data[fmt_at + 12:fmt_at + 14], "little")
frames = chunks[b"data"][1] // frame_bytes
if rate != int(root.get("sample-rate")):
    sys.exit(f"{wav}: {rate} Hz in a session at {root.get('sample-rate')} Hz")

name = root.get("name")
audio_files = os.path.join(os.path.dirname(os.path.abspath(session_file)), "interchange", name, "audiofiles")
shutil.copyfile(wav, os.path.join(audio_files, os.path.basename(wav)))

# Times are in the session's superclock ticks ("a" for audio time); the tempo map names
# the rate, which Ardour releases have changed.
per_second = int(root.find("TempoMap").get("superclocks-per-second"))
if frames * per_second % rate:
    sys.exit("the length falls between superclock ticks")
length = frames * per_second // rate

counter = int(root.get("id-counter"))
def new_id():
    global counter
    counter += 1
    return str(counter)

sources = []
for channel in range(channels):
    sources.append(new_id())
    ET.SubElement(root.find("Sources"), "Source", {
        "name": os.path.basename(wav), "type": "audio", "flags": "", "id": sources[-1],
        "captured-for": "", "channel": str(channel), "origin": "", "gain": "1"})

# The track names its playlist by id (Ardour 7 names the playlist after the track, 8 adds
# ".1").
routes = [r for r in root.find("Routes") if r.get("name") == track]
if len(routes) != 1 or not routes[0].get("audio-playlist"):
    sys.exit(f"no single track {track} with a playlist")
playlists = [p for p in root.find("Playlists") if p.get("id") == routes[0].get("audio-playlist")]
if len(playlists) != 1:
    sys.exit(f"no single playlist for the track {track}")
region = {"name": os.path.splitext(os.path.basename(wav))[0], "id": new_id(), "type": "audio",
          "muted": "0", "opaque": "1", "whole-file": "0", "start": "a0", "length": f"a{length}@a0",
          "layering-index": "0", "scale-amplitude": "1", "envelope-active": "0",
          "fade-in-active": "0", "fade-out-active": "0", "channels": str(channels)}
for channel, source in enumerate(sources):
    region[f"source-{channel}"] = source
    region[f"master-source-{channel}"] = source
ET.SubElement(playlists[0], "Region", region)

for location in list(root.find("Locations")):
    if "IsSessionRange" in location.get("flags", ""):
        root.find("Locations").remove(location)
ET.SubElement(root.find("Locations"), "Location", {
    "id": new_id(), "name": "session", "start": "a0", "end": f"a{length}",
    "flags": "IsSessionRange", "locked": "0", "timestamp": "0", "cue": "0"})
root.set("id-counter", str(counter))
tree.write(session_file, xml_declaration=True, encoding="UTF-8")
