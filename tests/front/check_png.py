#!/usr/bin/env python3
"""Checks a screenshot of the window: a valid PNG (every chunk's CRC, the zlib stream's
Adler-32) of the expected size that shows a scene rather than one flat colour, and on request
sky above and ground below (sky-ground), black in every corner, as the scope's mask makes it
(black-corners), the 3D view reaching every corner, none of them black (view-corners), the
colours of an island (island-colours: enough sky, sea, sand and grass), soldiers' health bars in
view (health-bars), image data stored in less than half its raw size (compressed), and colours
that must show somewhere, each given as has:R,G,B (within 12 on each channel), or as
has:R,G,B@N when at least N of the pixels on a grid of every second row and column must show it
(a colour that covers an object, not a few stray pixels of it elsewhere). A check can also be
kept to a box of the picture, in=X,Y,W,H:has:R,G,B@N (at least N of the box's pixels show the
colour) or in=X,Y,W,H:varied:N (the box shows at least N colours: a picture there, not a flat
or empty box); and board-rings asks for a ring board's red and blue in the middle of the view, as
the scope shows a board it is turned to."""

import struct
import sys
import zlib


def fail(message):
    print(f"check_png: {message}", file=sys.stderr)
    sys.exit(1)


def read_chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("not a PNG signature")
    pos = 8
    while pos < len(data):
        if pos + 8 > len(data):
            fail("truncated chunk header")
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            fail(f"bad CRC in chunk {kind!r}")
        yield kind, body
        pos += 12 + length


def unfilter(raw, width, height, channels):
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    pos = 0
    for _ in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 0xFF
            elif kind != 0:
                fail(f"unknown filter type {kind}")
        rows.append(bytes(line))
        previous = line
    return rows


def parse_colour(check):
    """has:R,G,B[@N] as ((R, G, B), N), N being 1 when it is not given."""
    rgb, _, least = check[len("has:"):].partition("@")
    try:
        colour = tuple(int(v) for v in rgb.split(","))
        count = int(least) if least else 1
    except ValueError:
        colour, count = (), 0
    if len(colour) != 3 or any(not 0 <= v <= 255 for v in colour) or count < 1:
        fail(f"{check}: a colour is has:R,G,B or has:R,G,B@N with each from 0 to 255 and N at least 1")
    return colour, count


def close(a, b):
    return all(abs(x - y) <= 12 for x, y in zip(a, b))


def colour_class(r, g, b):
    if b >= 180 and r >= 95 and b > r + 30:
        return "sky"
    if r < 95 and b > r + 60 and b > g:
        return "sea"
    if r > g > b and r >= 150 and r - b >= 40:
        return "sand"
    if g > r + 20 and g > b + 20:
        return "grass"
    return None


# Shares of the sampled pixels each must at least reach. The range's pictures hold a little of
# each too (blue buttons, earth berms), well under these shares of sea.
ISLAND_SHARES = {"sky": 0.10, "sea": 0.06, "sand": 0.01, "grass": 0.10}


def check_island_colours(pixel, width, height):
    counts = dict.fromkeys(ISLAND_SHARES, 0)
    samples = 0
    for y in range(0, height, 4):
        for x in range(0, width, 4):
            samples += 1
            kind = colour_class(*pixel(x, y))
            if kind:
                counts[kind] += 1
    for kind, share in ISLAND_SHARES.items():
        if counts[kind] < share * samples:
            fail(f"only {100 * counts[kind] / samples:.1f}% of the picture is {kind}, expected {100 * share:.0f}%")


# Soldiers' health bars: their unlit red (0.85, 0.12, 0.10), darker than a board's red rings,
# counted in the view left of the fire button's column and below the read-outs.
HEALTH_BAR_PIXELS = 40


def health_bar_red(r, g, b):
    return 208 <= r <= 232 and 20 <= g <= 48 and 15 <= b <= 45


def check_health_bars(pixel, width, height):
    bars = sum(1 for y in range(height * 2 // 7, height) for x in range(0, width * 25 // 32)
               if health_bar_red(*pixel(x, y)))
    if bars < HEALTH_BAR_PIXELS:
        fail(f"only {bars} pixels of health-bar red: no soldier's health bar is in view")


def main():
    checks = sys.argv[4:]
    known = ("sky-ground", "black-corners", "view-corners", "island-colours", "health-bars", "compressed", "board-rings")
    wanted = [parse_colour(c) for c in checks if c.startswith("has:")]
    boxed = [parse_region_check(c) for c in checks if c.startswith("in=")]
    if len(sys.argv) < 4 or any(c not in known and not c.startswith(("has:", "in=")) for c in checks):
        fail("usage: check_png.py FILE WIDTH HEIGHT [sky-ground] [black-corners] [view-corners] [island-colours] "
             "[health-bars] [compressed] [board-rings] [has:R,G,B[@N] ...] [in=X,Y,W,H:has:R,G,B@N | "
             "in=X,Y,W,H:varied:N ...]")
    path, want_w, want_h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    with open(path, "rb") as f:
        data = f.read()
    header = None
    idat = b""
    for kind, body in read_chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    if header is None:
        fail("no IHDR chunk")
    width, height, depth, colour_type = header[:4]
    if (width, height) != (want_w, want_h):
        fail(f"size {width}x{height}, expected {want_w}x{want_h}")
    if depth != 8 or colour_type not in (2, 6):
        fail(f"unexpected depth {depth} / colour type {colour_type}")
    channels = 3 if colour_type == 2 else 4
    try:
        raw = zlib.decompress(idat)
    except zlib.error as e:
        fail(f"image data does not inflate: {e}")
    if len(raw) != height * (1 + width * channels):
        fail("image data has the wrong length")
    if "compressed" in checks and len(idat) * 2 > len(raw):
        fail(f"image data of {len(idat)} bytes for {len(raw)} raw: not compressed")
    rows = unfilter(raw, width, height, channels)

    def pixel(x, y):
        i = x * channels
        return tuple(rows[y][i:i + 3])

    colours = {pixel(x, y) for y in range(0, height, 4) for x in range(0, width, 4)}
    if len(colours) < 50:
        fail(f"only {len(colours)} colours: the picture is nearly flat")
    if "sky-ground" in checks:
        sky = pixel(width // 2, 5)
        if not sky[2] > sky[0]:
            fail(f"top middle {sky} is not sky blue")
        ground = pixel(width // 2, height - 5)
        if not (ground[1] > ground[0] and ground[1] > ground[2]):
            fail(f"bottom middle {ground} is not green ground")
    if "view-corners" in checks:
        for x, y in ((2, 2), (width - 3, 2), (2, height - 3), (width - 3, height - 3)):
            if max(pixel(x, y)) <= 24:
                fail(f"corner pixel ({x}, {y}) is {pixel(x, y)}: the view does not reach the corner")
    if "island-colours" in checks:
        check_island_colours(pixel, width, height)
    if "health-bars" in checks:
        check_health_bars(pixel, width, height)
    if "black-corners" in checks:
        # A block of pixels in each corner, as the scope's mask must cover them.
        for cx, cy in ((0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)):
            for dy in range(0, 24, 3):
                for dx in range(0, 24, 3):
                    x = cx + dx if cx == 0 else cx - dx
                    y = cy + dy if cy == 0 else cy - dy
                    if max(pixel(x, y)) > 24:
                        fail(f"corner pixel ({x}, {y}) is {pixel(x, y)}, not black")
    if "board-rings" in checks:
        check_board_rings(pixel, width, height)
    for box, check in boxed:
        check_region(pixel, width, height, box, check)
    for colour, least in wanted:
        found = sum(close(pixel(x, y), colour) for y in range(0, height, 2) for x in range(0, width, 2))
        if found < least:
            fail(f"{found} pixels of colour {colour}, fewer than {least}" if found else f"no pixel of colour {colour}")
    print(f"check_png: {path} {width}x{height}, {len(colours)} colours, checks {checks or 'size and colours'}")


def parse_region_check(check):
    """in=X,Y,W,H:CHECK as ((X, Y, W, H), CHECK), CHECK being has:R,G,B[@N] or varied:N."""
    box, _, inner = check[len("in="):].partition(":")
    try:
        x, y, w, h = (int(v) for v in box.split(","))
    except ValueError:
        fail(f"{check}: a box is in=X,Y,W,H: followed by a check")
    if w < 1 or h < 1 or x < 0 or y < 0:
        fail(f"{check}: the box must have a size and lie in the picture")
    if inner.startswith("has:"):
        parse_colour(inner)
    elif not (inner.startswith("varied:") and inner[len("varied:"):].isdigit()):
        fail(f"{check}: a box holds has:R,G,B[@N] or varied:N")
    return (x, y, w, h), inner


def check_region(pixel, width, height, box, check):
    x, y, w, h = box
    if x + w > width or y + h > height:
        fail(f"box {box} runs past the {width}x{height} picture")
    seen = [pixel(i, j) for j in range(y, y + h) for i in range(x, x + w)]
    if check.startswith("varied:"):
        least = int(check[len("varied:"):])
        if len(set(seen)) < least:
            fail(f"box {box} shows {len(set(seen))} colours, fewer than {least}: nothing is pictured there")
        return
    colour, least = parse_colour(check)
    found = sum(close(p, colour) for p in seen)
    if found < least:
        fail(f"box {box} has {found} pixels of colour {colour}, fewer than {least}")


# A ring board's outer red and blue rings, strong enough that no grass, sky or tree matches them;
# counted within the scope's circle around the middle, where the aim puts the board.
BOARD_RING_PIXELS = 60


def check_board_rings(pixel, width, height):
    red = blue = 0
    reach = (0.45 * height) ** 2
    for y in range(height):
        for x in range(width):
            if (x - width / 2) ** 2 + (y - height / 2) ** 2 > reach:
                continue
            r, g, b = pixel(x, y)
            red += r >= 140 and g <= 60 and b <= 60
            blue += b >= 150 and r <= 60 and g <= 120
    if min(red, blue) < BOARD_RING_PIXELS:
        fail(f"{red} pixels of ring red and {blue} of ring blue in the middle of the view: no board is in view")


main()
