#!/usr/bin/python3
"""Draws the pictures of the ID-number check screen (taxpayer_tools/f_SFZCheck_*.png): flat shapes, no text, so
that only the standard library is needed. Run with any python3: python3 scripts/make_sfz_pictures.py"""

import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "taxpayer_tools")
SS = 4  # samples per pixel along each axis


def png(name, w, h, shapes):
    rows = []
    for y in range(h):
        row = bytearray([0])
        for x in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    px, py = x + (sx + 0.5) / SS, y + (sy + 0.5) / SS
                    colour = None
                    for test, rgb in shapes:
                        if test(px, py):
                            colour = rgb
                    if colour:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            n = acc[3]
            if n:
                row += bytes([int(acc[0] / n), int(acc[1] / n), int(acc[2] / n), int(255 * n / SS / SS)])
            else:
                row += bytes(4)
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rounded(x0, y0, x1, y1, r):
    def test(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    return test


def segment(ax, ay, bx, by, width):
    def test(x, y):
        vx, vy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
        return math.hypot(x - (ax + t * vx), y - (ay + t * vy)) <= width / 2
    return test


WHITE = (255, 255, 255)
BLUE = (0x2B, 0x7C, 0xE9)
LIGHT_BLUE = (0x5A, 0x9C, 0xF0)

png("f_SFZCheck_check.png", 96, 34, [(rounded(0, 0, 96, 34, 5), BLUE)])
png("f_SFZCheck_check_over.png", 96, 34, [(rounded(0, 0, 96, 34, 5), LIGHT_BLUE)])
png("f_SFZCheck_convert.png", 96, 30, [(rounded(0, 0, 96, 30, 5), (0xF0, 0x8C, 0x1E))])
png("f_SFZCheck_convert_over.png", 96, 30, [(rounded(0, 0, 96, 30, 5), (0xF5, 0xA6, 0x4B))])
png("f_SFZCheck_valid.png", 28, 28, [(circle(14, 14, 13), (0x2E, 0xA0, 0x43)),
                                     (segment(7.5, 14.5, 12, 19, 3), WHITE), (segment(12, 19, 20.5, 9.5, 3), WHITE)])
png("f_SFZCheck_invalid.png", 28, 28, [(circle(14, 14, 13), (0xE0, 0x3C, 0x31)),
                                       (segment(9, 9, 19, 19, 3), WHITE), (segment(19, 9, 9, 19, 3), WHITE)])
png("f_SFZCheck_question.png", 28, 28, [(circle(14, 14, 13), (0xF0, 0x8C, 0x1E)),
                                        (segment(14, 7, 14, 16, 3.2), WHITE), (circle(14, 21, 1.9), WHITE)])


def person(colour, skirt):
    shapes = [(circle(12, 7, 5), colour)]
    if skirt:
        shapes.append((lambda x, y: 13 <= y <= 23 and abs(x - 12) <= 3 + (y - 13) * 0.6, colour))
    else:
        shapes.append((rounded(6, 13, 18, 23, 3), colour))
    return shapes


png("f_SFZCheck_male.png", 24, 24, person((0x2B, 0x7C, 0xE9), False))
png("f_SFZCheck_female.png", 24, 24, person((0xE8, 0x5A, 0x9B), True))
png("f_SFZCheck_name.png", 50, 28, [(rounded(0, 0, 50, 28, 4), (0xC9, 0xDF, 0xF8)),
                                    (rounded(1, 1, 49, 27, 3), (0xEE, 0xF5, 0xFD))])
png("f_SFZCheck_name_over.png", 50, 28, [(rounded(0, 0, 50, 28, 4), (0xE0, 0x3C, 0x31)),
                                         (rounded(1, 1, 49, 27, 3), (0xFD, 0xEC, 0xEA))])
