#!/usr/bin/env python3
"""Draws the Wexly application icons (a gold "W" on a dark rounded square) as PNG files, with no dependencies.

Run from this folder: python3 draw_icons.py
"""
import math
import struct
import zlib

BACKGROUND = (0x0B, 0x0C, 0x10)
RIM = (0x1F, 0x21, 0x26)
GOLD = (0xDA, 0xAD, 0x2F)

# The letter as one polyline in a unit square, drawn with round joins.
W_POINTS = [(0.22, 0.30), (0.36, 0.72), (0.50, 0.42), (0.64, 0.72), (0.78, 0.30)]


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def rounded_square_distance(px, py, radius):
    # Signed distance to a square of side 1 centred at (0.5, 0.5) with rounded corners.
    qx = abs(px - 0.5) - (0.5 - radius)
    qy = abs(py - 0.5) - (0.5 - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def coverage(distance, pixel):
    # Anti-aliased edge: 1 inside, 0 outside, linear over one pixel.
    return max(0.0, min(1.0, 0.5 - distance / pixel))


def blend(under, over, alpha):
    return tuple(round(u + (o - u) * alpha) for u, o in zip(under, over))


def pixel_colour(px, py, pixel):
    square = rounded_square_distance(px, py, 0.2)
    shape = coverage(square, pixel)
    if shape == 0.0:
        return (0, 0, 0, 0)
    colour = blend(RIM, BACKGROUND, coverage(square + 0.035, pixel))
    stroke = min(segment_distance(px, py, *a, *b) for a, b in zip(W_POINTS, W_POINTS[1:]))
    colour = blend(colour, GOLD, coverage(stroke - 0.06, pixel))
    return colour + (round(255 * shape),)


def png(size):
    pixel = 1.0 / size
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            row.extend(pixel_colour((x + 0.5) * pixel, (y + 0.5) * pixel, pixel))
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + chunk(b"IEND", b""))


if __name__ == "__main__":
    for name, size in [("32x32.png", 32), ("128x128.png", 128), ("128x128@2x.png", 256), ("icon.png", 512)]:
        with open(name, "wb") as out:
            out.write(png(size))
