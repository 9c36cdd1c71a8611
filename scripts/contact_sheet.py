#!/usr/bin/env python3
"""One screenshot per level, tiled into one PNG.

    scripts/contact_sheet.py [--game build/bin/game] [--seconds 9] [--out contact_sheet.png] [Level01 ...]

Each level is played by the bot in a window under a virtual X server (xvfb-run) and shot at
the given simulated time; the shots are scaled down and laid out five to a row, in level order.
Only the standard library is used (PNG read and written with zlib)."""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("%s: not a PNG" % path)
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color not in (2, 6) or interlace:
                sys.exit("%s: only 8-bit RGB or RGBA, not interlaced, is read" % path)
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def scaled(png, width):
    w, h, ch, rows = png
    height = h * width // w
    out = []
    for y in range(height):
        src = rows[y * h // height]
        line = bytearray()
        for x in range(width):
            i = (x * w // width) * ch
            line += src[i:i + 3]
        out.append(line)
    return width, height, out


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description="One screenshot per level, tiled into one PNG.")
    ap.add_argument("--game", default=os.path.join(root, "build/bin/game"))
    ap.add_argument("--seconds", type=float, default=9.0, help="simulated time of each shot")
    ap.add_argument("--out", default="contact_sheet.png")
    ap.add_argument("--tile", type=int, default=216, help="width of one tile in pixels")
    ap.add_argument("levels", nargs="*", default=["Level%02d" % i for i in range(1, 11)])
    args = ap.parse_args()
    tiles = []
    with tempfile.TemporaryDirectory() as tmp:
        for level in args.levels:
            shot = os.path.join(tmp, level + ".png")
            cmd = ["xvfb-run", "-a", "-s", "-screen 0 1080x1920x24", args.game, "--level", level, "--autoplay",
                   "--screenshot", shot, "--at-seconds", str(args.seconds), "--data-dir", os.path.join(tmp, level)]
            run = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
            if run.returncode != 0 or not os.path.exists(shot):
                sys.exit("%s: no screenshot (exit %d):\n%s" % (level, run.returncode, run.stderr))
            tiles.append(scaled(read_png(shot), args.tile))
            print("%s: shot" % level)
    per_row, gap = 5, 6
    tw, th = args.tile, max(t[1] for t in tiles)
    cols = min(per_row, len(tiles))
    nrows = (len(tiles) + per_row - 1) // per_row
    width, height = cols * tw + (cols + 1) * gap, nrows * th + (nrows + 1) * gap
    sheet = [bytearray(b"\x20\x20\x20" * width) for _ in range(height)]
    for n, (_, h, rows) in enumerate(tiles):
        x0, y0 = gap + (n % per_row) * (tw + gap), gap + (n // per_row) * (th + gap)
        for y in range(h):
            sheet[y0 + y][x0 * 3:(x0 + tw) * 3] = rows[y]
    write_png(args.out, width, height, sheet)
    print("wrote %s (%dx%d)" % (args.out, width, height))


if __name__ == "__main__":
    main()
