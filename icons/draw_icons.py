#!/usr/bin/env python3
"""Draws the bundle icons (a rounded violet square with a white V) with the standard library only.

Run from the repository root: python3 icons/draw_icons.py. The PNGs are committed; rerun only to change the logo.
"""
import math
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent


def coverage(x, y, size):
    """Colour of one sample point in unit coordinates (0..1), or None outside the rounded square."""
    r = 0.22
    cx = min(max(x, r), 1 - r)
    cy = min(max(y, r), 1 - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return None
    # The V: two strokes from the top corners to the bottom middle.
    def dist(px, py, ax, ay, bx, by):
        vx, vy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - ax - t * vx, py - ay - t * vy)
    stroke = 0.085
    if min(dist(x, y, 0.28, 0.28, 0.5, 0.74), dist(x, y, 0.72, 0.28, 0.5, 0.74)) < stroke:
        return (255, 255, 255)
    # A diagonal violet-to-teal gradient.
    t = (x + y) / 2
    a, b = (124, 92, 255), (34, 181, 170)
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def render(size, samples=4):
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    c = coverage((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size, size)
                    if c is not None:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            if hits:
                row += bytes([acc[0] // hits, acc[1] // hits, acc[2] // hits, round(255 * hits / samples**2)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(rows, size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    images = {size: png(render(size), size) for size in (16, 32, 128, 256, 512)}
    (HERE / "32x32.png").write_bytes(images[32])
    (HERE / "128x128.png").write_bytes(images[128])
    (HERE / "128x128@2x.png").write_bytes(images[256])
    # ICO with PNG payloads.
    entries = [(16, images[16]), (32, images[32]), (256, images[256])]
    header = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    directory, payload = b"", b""
    for size, data in entries:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset + len(payload))
        payload += data
    (HERE / "icon.ico").write_bytes(header + directory + payload)
    # ICNS with PNG payloads (ic07 = 128, ic08 = 256, ic09 = 512).
    body = b"".join(kind + struct.pack(">I", len(data) + 8) + data
                    for kind, data in ((b"ic07", images[128]), (b"ic08", images[256]), (b"ic09", images[512])))
    (HERE / "icon.icns").write_bytes(b"icns" + struct.pack(">I", len(body) + 8) + body)


if __name__ == "__main__":
    main()
