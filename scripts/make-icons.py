#!/usr/bin/env python3
"""Draws the game's desktop icon at the usual hicolor sizes into dist/icons as PNG files.

A rounded tile in the game's sky blue with the grey track running away into the distance and a
small crowd on it: blue runners with red heads, the nearest one largest. Every size is drawn from
the same shapes (not scaled from a large picture), with 4x4 supersampling up to 64 pixels, so the
small sizes stay sharp. Only the standard library is needed, and the files are the same byte for byte on every run.

    scripts/make-icons.py [output folder]    (default: dist/icons beside this script's folder)
"""
import math
import os
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
SUPERSAMPLE = 4

SKY_TOP = (0.36, 0.66, 0.93)
SKY_BOTTOM = (0.62, 0.82, 0.98)
TRACK = (0.80, 0.85, 0.90)
TRACK_EDGE = (0.45, 0.50, 0.58)
BODY = (0.16, 0.45, 0.90)
HEAD = (0.92, 0.20, 0.18)
LEGS = (0.15, 0.17, 0.22)


def rounded_box(x, y, half_w, half_h, radius):
    """Signed distance to a rounded rectangle centred on the origin (negative inside)."""
    qx = abs(x) - half_w + radius
    qy = abs(y) - half_h + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def runner(x, y, cx, cy, s):
    """The colour of one runner of height 2*s standing at (cx, cy) on the point, or None."""
    if math.hypot(x - cx, y - (cy - 0.78 * s)) < 0.26 * s:
        return HEAD
    if rounded_box(x - cx, y - (cy - 0.22 * s), 0.30 * s, 0.34 * s, 0.14 * s) < 0:
        return BODY
    for side in (-1, 1):
        if rounded_box(x - (cx + side * 0.14 * s), y - (cy + 0.35 * s), 0.09 * s, 0.26 * s,
                       0.06 * s) < 0:
            return LEGS
    return None


# The crowd, farthest first so nearer runners cover them: (x, y of the feet, half height).
CROWD = [(-0.15, 0.50, 0.085), (-0.05, 0.49, 0.085), (0.05, 0.49, 0.085), (0.15, 0.50, 0.085),
         (-0.24, 0.64, 0.11), (-0.08, 0.62, 0.11), (0.08, 0.62, 0.11), (0.24, 0.64, 0.11),
         (-0.30, 0.82, 0.14), (-0.10, 0.80, 0.14), (0.10, 0.80, 0.14), (0.30, 0.82, 0.14),
         (0.0, 0.93, 0.16)]


def colour(x, y):
    """The icon's colour with alpha at (x, y) in the unit square, y down."""
    if rounded_box(x - 0.5, y - 0.5, 0.47, 0.47, 0.16) > 0:
        return (0.0, 0.0, 0.0, 0.0)
    t = y
    rgb = tuple(a + (b - a) * t for a, b in zip(SKY_TOP, SKY_BOTTOM))
    # The track: a trapezoid from a narrow far end to the tile's bottom edge.
    if y > 0.30:
        half = 0.05 + (y - 0.30) * 0.75
        edge = half + 0.025 + (y - 0.30) * 0.04
        if abs(x - 0.5) < half:
            rgb = TRACK
        elif abs(x - 0.5) < edge:
            rgb = TRACK_EDGE
    hit = None
    for cx, cy, s in CROWD:
        c = runner(x, y, 0.5 + cx, cy, s)
        if c is not None:
            hit = c
    if hit is not None:
        rgb = hit
    return rgb + (1.0,)


def render(size):
    rows = []
    # The large sizes have pixels enough of their own.
    n = SUPERSAMPLE if size <= 64 else 2
    for py in range(size):
        row = bytearray([0])  # PNG filter type: none
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    r, g, b, a = colour((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / (n * n)
            if acc[3] > 0:
                rgb = [c / acc[3] for c in acc[:3]]
            else:
                rgb = [0.0, 0.0, 0.0]
            row += bytes(round(min(max(v, 0.0), 1.0) * 255) for v in rgb + [alpha])
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "dist", "icons")
    os.makedirs(out, exist_ok=True)
    for size in SIZES:
        path = os.path.join(out, f"hordeline-{size}.png")
        with open(path, "wb") as f:
            f.write(png(size, render(size)))
        print(path)


if __name__ == "__main__":
    main()
