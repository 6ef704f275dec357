#!/usr/bin/env python3
"""Draws the Quillfen Audio logo: three braided strands in a ring, 360 x 360 RGBA.

Standard library only, so the logo can be regenerated anywhere:
    python3 tools/logo/make_logo.py resources/logo.png
"""
import math
import struct
import sys
import zlib

SIZE = 360
SUPERSAMPLE = 3
CYAN = (0x19, 0xF0, 0xD8)
CREAM = (0xF7, 0xEC, 0xD2)
BLUE = (0x3D, 0x8B, 0xFF)
PANEL = (0x18, 0x1D, 0x2A)

CENTRE = SIZE / 2
RING_OUTER = 172.0
RING_INNER = 160.0
STRAND_HALF_WIDTH = 11.0
AMPLITUDE = 62.0
WAVELENGTH = 210.0
SPAN = 128.0  # strands run from CENTRE - SPAN to CENTRE + SPAN


def strand_distance(x, y, phase):
    """Distance from (x, y) to the strand y = c + A sin(kx + phase), first-order accurate."""
    k = 2 * math.pi / WAVELENGTH
    arg = k * (x - CENTRE) + phase
    fy = CENTRE + AMPLITUDE * math.sin(arg)
    slope = AMPLITUDE * k * math.cos(arg)
    return abs(y - fy) / math.sqrt(1 + slope * slope), math.cos(arg)


def over(dst, colour, alpha):
    r, g, b, a = dst
    out_a = alpha + a * (1 - alpha)
    if out_a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = lambda c, d: (c * alpha + d * a * (1 - alpha)) / out_a
    return (mix(colour[0], r), mix(colour[1], g), mix(colour[2], b), out_a)


def shade(pixel_x, pixel_y):
    strands = ((CYAN, 0.0), (CREAM, 2 * math.pi / 3), (BLUE, 4 * math.pi / 3))
    total = [0.0, 0.0, 0.0, 0.0]
    for sy in range(SUPERSAMPLE):
        for sx in range(SUPERSAMPLE):
            x = pixel_x + (sx + 0.5) / SUPERSAMPLE
            y = pixel_y + (sy + 0.5) / SUPERSAMPLE
            radius = math.hypot(x - CENTRE, y - CENTRE)
            px = (0.0, 0.0, 0.0, 0.0)
            if radius <= RING_OUTER:
                px = over(px, PANEL, 1.0)
            if RING_INNER <= radius <= RING_OUTER:
                px = over(px, CYAN, 1.0)
            if abs(x - CENTRE) <= SPAN and radius < RING_INNER:
                # The strand nearest the viewer (largest depth) is drawn last, which braids them.
                hits = []
                for colour, phase in strands:
                    distance, depth = strand_distance(x, y, phase)
                    if distance <= STRAND_HALF_WIDTH:
                        edge = distance > STRAND_HALF_WIDTH - 2.0
                        hits.append((depth, PANEL if edge else colour))
                for _, colour in sorted(hits):
                    px = over(px, colour, 1.0)
            for i in range(4):
                total[i] += px[i] * (px[3] if i < 3 else 1.0)
    n = SUPERSAMPLE * SUPERSAMPLE
    alpha = total[3] / n
    if alpha <= 0:
        return (0, 0, 0, 0)
    return tuple(int(round(total[i] / n / alpha)) for i in range(3)) + (int(round(alpha * 255)),)


def png_bytes(rows):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)
    chunk = lambda tag, data: (struct.pack(">I", len(data)) + tag + data
                               + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "logo.png"
    rows = [[shade(x, y) for x in range(SIZE)] for y in range(SIZE)]
    with open(path, "wb") as f:
        f.write(png_bytes(rows))


if __name__ == "__main__":
    main()
