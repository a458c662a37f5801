#!/usr/bin/python3
"""Makes the picture buttons of the rule set-up wizard (f_FrmSLBIncomeGuid_*.bmp) in this folder.

Each button has its normal and its hover picture: a rounded face with the caption in the middle, drawn through
cairo's text API (fontconfig picks the installed CJK font) and written as 24-bit bitmaps.

Run with the system python3: /usr/bin/python3 make_button_pictures.py
"""

import ctypes
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
cairo = ctypes.CDLL("libcairo.so.2")
cairo.cairo_image_surface_create.restype = ctypes.c_void_p
cairo.cairo_create.restype = ctypes.c_void_p
cairo.cairo_image_surface_get_data.restype = ctypes.POINTER(ctypes.c_uint8)
for name in ("cairo_set_source_rgb", "cairo_move_to", "cairo_line_to", "cairo_arc", "cairo_set_font_size",
             "cairo_set_line_width"):
    getattr(cairo, name).argtypes = [ctypes.c_void_p] + [ctypes.c_double] * (
        {"cairo_set_source_rgb": 3, "cairo_move_to": 2, "cairo_line_to": 2, "cairo_arc": 5}.get(name, 1))


class TextExtents(ctypes.Structure):
    _fields_ = [(n, ctypes.c_double) for n in ("x_bearing", "y_bearing", "width", "height", "x_advance",
                                               "y_advance")]


def rgb(hexcolour):
    return [((hexcolour >> s) & 255) / 255.0 for s in (16, 8, 0)]


# name: caption, width, height, face, hover face, text colour, frame
KINDS = {
    "blue": (0x3A7BD5, 0x5B95E6, 0xFFFFFF, 0x2A64B5),
    "grey": (0xF2F2F2, 0xFFFFFF, 0x333333, 0xA0A0A0),
    "small": (0xFFFFFF, 0xEAF2FC, 0x2A64B5, 0x8EB4E3),
}
BUTTONS = [
    ("add", "选择导入", 96, 28, "blue"),
    ("next", "下一步", 80, 28, "blue"),
    ("finish", "完成", 80, 28, "blue"),
    ("pre", "上一步", 80, 28, "grey"),
    ("cancel", "取消", 80, 28, "grey"),
    ("del", "删除", 44, 20, "small"),
]


def rounded(cr, w, h, r):
    cairo.cairo_move_to(cr, r, 0.5)
    cairo.cairo_line_to(cr, w - r, 0.5)
    cairo.cairo_arc(cr, w - r - 0.5, r + 0.5, r, -1.5708, 0)
    cairo.cairo_line_to(cr, w - 0.5, h - r)
    cairo.cairo_arc(cr, w - r - 0.5, h - r - 0.5, r, 0, 1.5708)
    cairo.cairo_line_to(cr, r, h - 0.5)
    cairo.cairo_arc(cr, r + 0.5, h - r - 0.5, r, 1.5708, 3.1416)
    cairo.cairo_line_to(cr, 0.5, r)
    cairo.cairo_arc(cr, r + 0.5, r + 0.5, r, 3.1416, 4.7124)


def picture(caption, w, h, face, text, frame, background=0xFFFFFF):
    surface = cairo.cairo_image_surface_create(1, w, h)  # RGB24
    cr = cairo.cairo_create(ctypes.c_void_p(surface))
    cr = ctypes.c_void_p(cr)
    cairo.cairo_set_source_rgb(cr, *rgb(background))
    cairo.cairo_paint(cr)
    rounded(cr, w, h, 3)
    cairo.cairo_set_source_rgb(cr, *rgb(face))
    cairo.cairo_fill_preserve(cr)
    cairo.cairo_set_line_width(cr, 1)
    cairo.cairo_set_source_rgb(cr, *rgb(frame))
    cairo.cairo_stroke(cr)
    cairo.cairo_select_font_face(cr, b"WenQuanYi Micro Hei", 0, 0)
    cairo.cairo_set_font_size(cr, 13 if h > 24 else 12)
    ext = TextExtents()
    data = caption.encode("utf-8")
    cairo.cairo_text_extents(cr, data, ctypes.byref(ext))
    cairo.cairo_move_to(cr, (w - ext.width) / 2 - ext.x_bearing, (h - ext.height) / 2 - ext.y_bearing)
    cairo.cairo_set_source_rgb(cr, *rgb(text))
    cairo.cairo_show_text(cr, data)
    cairo.cairo_surface_flush(ctypes.c_void_p(surface))
    stride = cairo.cairo_image_surface_get_stride(ctypes.c_void_p(surface))
    pixels = cairo.cairo_image_surface_get_data(ctypes.c_void_p(surface))
    rows = []
    pad = (4 - (w * 3) % 4) % 4
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(w):
            at = y * stride + x * 4
            row += bytes((pixels[at], pixels[at + 1], pixels[at + 2]))
        rows.append(bytes(row) + b"\0" * pad)
    cairo.cairo_destroy(cr)
    cairo.cairo_surface_destroy(ctypes.c_void_p(surface))
    body = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return header + info + body


if __name__ == "__main__":
    for name, caption, w, h, kind in BUTTONS:
        face, over, text, frame = KINDS[kind]
        for suffix, colour in (("", face), ("_over", over)):
            with open(os.path.join(HERE, "f_FrmSLBIncomeGuid_%s%s.bmp" % (name, suffix)), "wb") as f:
                f.write(picture(caption, w, h, colour, text, frame))
