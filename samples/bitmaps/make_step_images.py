#!/usr/bin/python3
"""Makes the bonus-planning wizard's step pictures in this folder and its form pictures in tax_tools/.

StepImage<step>_<state>.png: a round badge with the step number, state 1 blue, state 2 green (done).
Run with the system python3: /usr/bin/python3 make_step_images.py
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, "..", "..", "tax_tools")

DIGITS = {"1": ["010", "110", "010", "010", "111"], "2": ["111", "001", "111", "100", "111"],
          "3": ["111", "001", "111", "001", "111"]}


def write_png(path, width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def badge(path, digit, colour, size=36, scale=4):
    r = size / 2
    left = (size - 3 * scale) // 2
    top = (size - 5 * scale) // 2
    def pixel(x, y):
        if (x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2 > (r - 0.5) ** 2:
            return (0, 0, 0, 0)
        gx, gy = (x - left) // scale, (y - top) // scale
        if 0 <= gx < 3 and 0 <= gy < 5 and x >= left and y >= top and DIGITS[digit][gy][gx] == "1":
            return (255, 255, 255, 255)
        return colour + (255,)
    write_png(path, size, size, pixel)


def arrow(path, down):
    def pixel(x, y):
        row = y - 4 if down else 11 - y
        inside = 0 <= row < 8 and abs(x - 7.5) <= 7.5 - row
        return (90, 120, 170, 255) if inside else (0, 0, 0, 0)
    write_png(path, 16, 16, pixel)


def banner(path, width=760, height=256):
    def pixel(x, y):
        t = x / width
        line = abs(y - height * 0.62) < 1.5 and 0.05 < t < 0.6
        base = (int(219 + 30 * t), int(238 - 10 * t), 253)
        return (90, 140, 210, 255) if line else base + (255,)
    write_png(path, width, height, pixel)


for step in "123":
    badge(os.path.join(HERE, "StepImage%s_1.png" % step), step, (49, 106, 197))
    badge(os.path.join(HERE, "StepImage%s_2.png" % step), step, (67, 171, 137))
arrow(os.path.join(TOOLS, "f_SSCHImpFile_dropdown.png"), True)
arrow(os.path.join(TOOLS, "f_SSCHImpFile_dropup.png"), False)
banner(os.path.join(TOOLS, "f_SSCHImpFile_desc.png"))
