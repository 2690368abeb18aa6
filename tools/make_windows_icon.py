#!/usr/bin/env python3
"""Draws the program's icon (src/frontends/qt/resources/numquill.svg: a violet rounded square
holding a white three-by-three keypad) into a Windows .ico file with the sizes Windows
asks for, from 16 to 256 pixels: make_windows_icon.py OUTPUT.ico"""
import struct
import sys

SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
SUPER = 3  # samples per pixel along each axis (2 for the large sizes, already smooth)

# The picture on its 16-unit grid: (left, top, width, height, corner radius).
BACKGROUND = (0.5, 0.5, 15.0, 15.0, 3.5)
BORDER = 0.5
KEYS = [(x, y, 2.8, 2.8, 0.7) for y in (3.0, 6.6, 10.2) for x in (3.0, 6.6, 10.2)]
FILL = (0x67, 0x5C, 0xF4)
EDGE = (0x3D, 0x36, 0x92)
KEY = (0xFF, 0xFF, 0xFF)
KEY_EDGE = (0xA6, 0xA6, 0xA6)


def inside(rect, x, y, shrink=0.0):
    left, top, width, height, radius = rect
    left, top = left + shrink, top + shrink
    width, height = width - 2 * shrink, height - 2 * shrink
    radius = max(radius - shrink, 0.0)
    if not (left <= x <= left + width and top <= y <= top + height):
        return False
    dx = max(left + radius - x, x - (left + width - radius), 0.0)
    dy = max(top + radius - y, y - (top + height - radius), 0.0)
    return dx * dx + dy * dy <= radius * radius


def colour_at(x, y):
    """The colour at a point of the 16-unit grid, or None outside the picture."""
    outer = (BACKGROUND[0] - BORDER, BACKGROUND[1] - BORDER, BACKGROUND[2] + 2 * BORDER,
             BACKGROUND[3] + 2 * BORDER, BACKGROUND[4] + BORDER)
    if not inside(outer, x, y):
        return None
    for key in KEYS:
        if inside(key, x, y, 0.3):
            return KEY
        if inside(key, x, y, -0.3):
            return KEY_EDGE
    return FILL if inside(BACKGROUND, x, y, BORDER) else EDGE


def render(size):
    """Rows of BGRA bytes, bottom row first, as a .ico's bitmap keeps them."""
    samples_per_axis = SUPER if size < 64 else 2
    rows = []
    for row in range(size):
        line = bytearray()
        for column in range(size):
            red = green = blue = alpha = 0
            for sy in range(samples_per_axis):
                for sx in range(samples_per_axis):
                    x = (column + (sx + 0.5) / samples_per_axis) * 16.0 / size
                    y = (row + (sy + 0.5) / samples_per_axis) * 16.0 / size
                    colour = colour_at(x, y)
                    if colour is not None:
                        red += colour[0]
                        green += colour[1]
                        blue += colour[2]
                        alpha += 1
            samples = samples_per_axis * samples_per_axis
            if alpha:
                line += bytes((blue // alpha, green // alpha, red // alpha,
                               alpha * 255 // samples))
            else:
                line += bytes(4)
        rows.append(bytes(line))
    rows.reverse()
    return rows


def bitmap(size):
    rows = render(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    mask_row = ((size + 31) // 32) * 4
    return header + b"".join(rows) + bytes(mask_row * size)


def main():
    images = [bitmap(size) for size in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    out += b"".join(images)
    with open(sys.argv[1], "wb") as file:
        file.write(out)


if __name__ == "__main__":
    main()
