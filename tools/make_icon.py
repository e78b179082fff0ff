#!/usr/bin/env python3
"""Draws the game's icon, a view through the rifle scope onto a ring board over the sea, as
PNG files in dist/icons/hicolor/SIZExSIZE/apps/brindlecrest.png (no libraries beyond Python's)."""
import math
import pathlib
import struct
import zlib

SIZES = (48, 128, 256)
SUBSAMPLES = 4  # per axis, for smooth edges

RIM = (38, 42, 48)
RIM_LIGHT = (120, 128, 138)
SKY_TOP = (70, 140, 205)
SKY_LOW = (190, 225, 240)
SEA_FAR = (40, 120, 150)
SEA_NEAR = (20, 70, 105)
ISLAND = (214, 196, 140)
BOARD_RINGS = ((235, 235, 225), (30, 30, 30), (40, 110, 200), (215, 40, 40), (245, 205, 40))
RETICLE = (12, 12, 12)
DOT = (230, 30, 30)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def scene(x, y):
    """The colour seen through the lens at (x, y), both from -1 to 1, y up."""
    horizon = -0.12
    if y > horizon:
        colour = mix(SKY_LOW, SKY_TOP, (y - horizon) / (1 - horizon))
    else:
        colour = mix(SEA_FAR, SEA_NEAR, (horizon - y) / (1 + horizon))
    if y <= horizon and y > horizon - 0.09 + 0.25 * (x + 0.1) ** 2:
        colour = ISLAND
    # The ring board, standing on the island just left of the centre.
    bx, by = -0.05, 0.02
    r = math.hypot(x - bx, y - by)
    for i, ring in enumerate(BOARD_RINGS):
        if r < 0.34 * (1 - i / len(BOARD_RINGS)):
            colour = ring
    # The reticle: fine cross hairs with heavy posts towards the rim, and a red dot.
    ax, ay = abs(x), abs(y)
    fine, post = 0.012, 0.045
    if (ay < fine or ax < fine) or ((ay < post and ax > 0.45) or (ax < post and ay > 0.45)):
        colour = RETICLE
    if math.hypot(x, y) < 0.05:
        colour = DOT
    return colour


def sample(x, y):
    """The colour and coverage of the icon at (x, y) from -1 to 1; outside the rim is clear."""
    r = math.hypot(x, y)
    if r > 0.98:
        return (0, 0, 0), 0.0
    if r > 0.84:
        # The scope's rim, lit from the top left.
        light = max(0.0, (-x + y) / (r * math.sqrt(2)))
        return mix(RIM, RIM_LIGHT, light * (0.98 - r) / 0.14), 1.0
    if r > 0.8:
        return RIM, 1.0
    return scene(x / 0.8, y / 0.8), 1.0


def render(size):
    rows = []
    n = SUBSAMPLES
    for py in range(size):
        row = bytearray([0])  # PNG filter: none
        for px in range(size):
            rgb = [0.0, 0.0, 0.0]
            cover = 0.0
            for sy in range(n):
                for sx in range(n):
                    x = ((px + (sx + 0.5) / n) / size) * 2 - 1
                    y = 1 - ((py + (sy + 0.5) / n) / size) * 2
                    colour, c = sample(x, y)
                    cover += c
                    for k in range(3):
                        rgb[k] += colour[k] * c
            alpha = cover / (n * n)
            pixel = [round(v / cover) if cover else 0 for v in rgb]
            row.extend(pixel + [round(alpha * 255)])
        rows.append(bytes(row))
    return png(size, b"".join(rows))


def png(size, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    root = pathlib.Path(__file__).resolve().parent.parent / "dist" / "icons" / "hicolor"
    for size in SIZES:
        out = root / f"{size}x{size}" / "apps" / "brindlecrest.png"
        out.parent.mkdir(parents=True, exist_ok=True)
        out.write_bytes(render(size))
        print(out)


if __name__ == "__main__":
    main()
