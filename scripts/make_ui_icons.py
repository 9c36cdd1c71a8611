#!/usr/bin/env python3
"""Draws the UI icons (era weapons, item types, settings, sound, haptic) as 128x128 RGBA PNGs.

Flat shapes, 4x4 supersampled; no image library needed. Usage: make_ui_icons.py OUTDIR [NAME ...]
"""
import math, struct, sys, zlib, os

N = 128
SS = 4


def png(path, px):
    raw = b"".join(b"\x00" + bytes(px[y * N * 4:(y + 1) * N * 4]) for y in range(N))
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(data)


# Shapes are predicates on (x, y) in 0..1, y down.
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r

def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1

def poly(pts):
    def inside(x, y):
        c = False
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]; xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                c = not c
            j = i
        return c
    return inside

def segment(x0, y0, x1, y1, w):
    dx, dy = x1 - x0, y1 - y0
    L2 = dx * dx + dy * dy
    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / L2))
        px, py = x0 + t * dx - x, y0 + t * dy - y
        return px * px + py * py <= (w / 2) ** 2
    return inside

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1

def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)

def union(*fs):
    return lambda x, y: any(f(x, y) for f in fs)

def rot(f, deg, cx=0.5, cy=0.5):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    def g(x, y):
        dx, dy = x - cx, y - cy
        return f(cx + c * dx + s * dy, cy - s * dx + c * dy)
    return g


def render(layers):
    """layers: list of (shape, (r, g, b, a)) painted in order."""
    px = bytearray(N * N * 4)
    for y in range(N):
        for x in range(N):
            r = g = b = a = 0.0
            for sy in range(SS):
                for sx in range(SS):
                    u, v = (x + (sx + 0.5) / SS) / N, (y + (sy + 0.5) / SS) / N
                    cr = cg = cb = ca = 0.0
                    for shape, col in layers:
                        if shape(u, v):
                            al = col[3] / 255.0
                            cr = col[0] * al + cr * (1 - al)
                            cg = col[1] * al + cg * (1 - al)
                            cb = col[2] * al + cb * (1 - al)
                            ca = al + ca * (1 - al)
                    r += cr; g += cg; b += cb; a += ca
            k = SS * SS
            a /= k
            if a > 0:
                r, g, b = r / k / a, g / k / a, b / k / a
            i = (y * N + x) * 4
            px[i:i + 4] = bytes([int(min(255, r)), int(min(255, g)), int(min(255, b)), int(round(a * 255))])
    return px


WHITE = (255, 255, 255, 255)
EDGE = (255, 255, 255, 255)

def era(disc, items):
    return [(circle(0.5, 0.5, 0.48), EDGE), (circle(0.5, 0.5, 0.42), disc)] + items

ICONS = {
    # A rough stone.
    "era0": era((141, 110, 99, 255), [
        (poly([(0.28, 0.62), (0.33, 0.40), (0.48, 0.30), (0.66, 0.34), (0.74, 0.52), (0.68, 0.70), (0.45, 0.74)]), (200, 200, 205, 255)),
        (poly([(0.36, 0.44), (0.48, 0.36), (0.60, 0.40), (0.50, 0.46)]), (235, 235, 240, 255)),
    ]),
    # A spear: shaft and a broad point.
    "era1": era((76, 175, 80, 255), [
        (segment(0.26, 0.74, 0.62, 0.38, 0.07), (161, 110, 60, 255)),
        (poly([(0.76, 0.24), (0.70, 0.44), (0.60, 0.40), (0.56, 0.30)]), (230, 230, 235, 255)),
    ]),
    # An arrow: shaft, head and fletching.
    "era2": era((255, 179, 0, 255), [
        (segment(0.30, 0.70, 0.66, 0.34, 0.05), (121, 85, 72, 255)),
        (poly([(0.76, 0.24), (0.72, 0.42), (0.58, 0.28)]), (90, 90, 100, 255)),
        (poly([(0.22, 0.78), (0.26, 0.62), (0.34, 0.66), (0.30, 0.74)]), (229, 57, 53, 255)),
        (poly([(0.22, 0.78), (0.38, 0.74), (0.34, 0.66), (0.26, 0.70)]), (229, 57, 53, 255)),
    ]),
    # A bullet standing up, tilted.
    "era3": era((66, 133, 244, 255), [
        (rot(union(rect(0.40, 0.44, 0.60, 0.76), circle(0.50, 0.44, 0.10), poly([(0.40, 0.46), (0.50, 0.22), (0.60, 0.46)])), -30), (255, 193, 7, 255)),
        (rot(rect(0.38, 0.70, 0.62, 0.78), -30), (191, 128, 30, 255)),
    ]),
    # A laser bolt.
    "era4": era((142, 36, 170, 255), [
        (poly([(0.58, 0.18), (0.32, 0.54), (0.48, 0.54), (0.40, 0.82), (0.70, 0.42), (0.54, 0.42), (0.64, 0.18)]), (0, 229, 255, 255)),
        (poly([(0.58, 0.24), (0.40, 0.50), (0.52, 0.50), (0.47, 0.70), (0.63, 0.46), (0.50, 0.46), (0.60, 0.24)]), (224, 255, 255, 255)),
    ]),
    # A gear.
    "settings": [
        (union(minus(circle(0.5, 0.5, 0.30), circle(0.5, 0.5, 0.12)),
               *[rot(minus(rect(0.43, 0.10, 0.57, 0.30), circle(0.5, 0.5, 0.12)), a) for a in range(0, 360, 45)]), WHITE),
    ],
    # A speaker with two waves.
    "sound": [
        (union(rect(0.16, 0.38, 0.32, 0.62), poly([(0.30, 0.38), (0.52, 0.18), (0.52, 0.82), (0.30, 0.62)])), WHITE),
        (lambda x, y: ring(0.50, 0.5, 0.14, 0.20)(x, y) and x > 0.58 and abs(y - 0.5) < 0.16, WHITE),
        (lambda x, y: ring(0.50, 0.5, 0.28, 0.34)(x, y) and x > 0.62 and abs(y - 0.5) < 0.26, WHITE),
    ],
    # A phone shaking.
    "haptic": [
        (minus(rect(0.34, 0.16, 0.66, 0.84), rect(0.40, 0.24, 0.60, 0.72)), WHITE),
        (circle(0.5, 0.78, 0.03), (0, 0, 0, 0)),
        (union(segment(0.22, 0.36, 0.22, 0.64, 0.05), segment(0.12, 0.42, 0.12, 0.58, 0.05),
               segment(0.78, 0.36, 0.78, 0.64, 0.05), segment(0.88, 0.42, 0.88, 0.58, 0.05)), WHITE),
    ],
    # The round knob of the steering hint.
    "knob": [(circle(0.5, 0.5, 0.47), (255, 255, 255, 255)), (circle(0.5, 0.5, 0.30), (235, 240, 245, 255))],
    # Item types of the rope holders: a sword, a lightning bolt, a target, a bullet with a plus.
    "ItemWeapon": [(circle(0.5, 0.5, 0.46), (67, 160, 71, 255)),
                   (rot(union(rect(0.46, 0.16, 0.54, 0.64), poly([(0.46, 0.16), (0.5, 0.08), (0.54, 0.16)])), 45), (236, 239, 241, 255)),
                   (rot(union(rect(0.34, 0.64, 0.66, 0.70), rect(0.47, 0.70, 0.53, 0.86)), 45), (121, 85, 72, 255))],
    "ItemFireRate": [(circle(0.5, 0.5, 0.46), (255, 112, 67, 255)),
                     (poly([(0.58, 0.14), (0.30, 0.54), (0.48, 0.54), (0.40, 0.86), (0.72, 0.42), (0.54, 0.42), (0.64, 0.14)]), (255, 245, 157, 255))],
    "ItemRange": [(circle(0.5, 0.5, 0.46), (41, 182, 246, 255)),
                  (ring(0.5, 0.5, 0.24, 0.31), WHITE), (circle(0.5, 0.5, 0.1), WHITE)],
    "ItemBullet": [(circle(0.5, 0.5, 0.46), (255, 202, 40, 255)),
                   (union(rect(0.30, 0.44, 0.46, 0.76), circle(0.38, 0.44, 0.08)), (121, 85, 72, 255)),
                   (union(rect(0.56, 0.46, 0.80, 0.54), rect(0.64, 0.38, 0.72, 0.62)), WHITE)],
    # Shop previews, white so that the row tints them in the item's colour: a figure (skins),
    # streaks behind a ball (trails), an empty ring crossed out (nothing worn).
    "ShopSkin": [(circle(0.5, 0.22, 0.13), WHITE),
                 (union(rect(0.33, 0.46, 0.67, 0.80), circle(0.5, 0.46, 0.17), circle(0.42, 0.80, 0.09), circle(0.58, 0.80, 0.09)), WHITE),
                 (rect(0.30, 0.88, 0.70, 0.92), (255, 255, 255, 140))],
    "ShopTrail": [(circle(0.74, 0.50, 0.14), WHITE),
                  (segment(0.12, 0.36, 0.54, 0.40, 0.07), (255, 255, 255, 170)),
                  (segment(0.06, 0.50, 0.56, 0.50, 0.09), (255, 255, 255, 220)),
                  (segment(0.12, 0.64, 0.54, 0.60, 0.07), (255, 255, 255, 170))],
    "ShopNone": [(ring(0.5, 0.5, 0.30, 0.38), WHITE), (segment(0.26, 0.74, 0.74, 0.26, 0.08), WHITE)],
    # The "switched off" slash drawn over a switch.
    "off": [
        (segment(0.18, 0.18, 0.82, 0.82, 0.14), (255, 255, 255, 255)),
        (segment(0.18, 0.18, 0.82, 0.82, 0.09), (229, 57, 53, 255)),
    ],
}

if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    names = sys.argv[2:] or list(ICONS)  # or only the icons named after the folder
    for name in names:
        layers = ICONS[name]
        png(os.path.join(out, name + ".png"), render(layers))
        print("wrote", name)
