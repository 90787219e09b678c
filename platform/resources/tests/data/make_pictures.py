#!/usr/bin/env python3
"""Writes the tiny pictures that the resource tests load; their pixels are listed in
resources_test.cpp. Run it in this folder to make them again."""
import struct


def bmp(name, width, height, bits, pixels, palette=b"", compression=0, masks=b"", gap=b""):
    """`height` < 0 makes a top-down picture; `pixels` are the rows as stored."""
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(pixels),
                       2835, 2835, len(palette) // 4, 0)
    offset = 14 + len(info) + len(masks) + len(palette) + len(gap)
    head = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    with open(name, "wb") as out:
        out.write(head + info + masks + palette + gap + pixels)


def bgr(rgb):
    return bytes([rgb & 0xFF, rgb >> 8 & 0xFF, rgb >> 16])


def icon_image(width, bits, rows, mask_rows):
    """An icon image: header of twice the height, colour rows and mask rows, bottom-up."""
    info = struct.pack("<IiiHHIIiiII", 40, width, 2 * width, 1, bits, 0, 0, 0, 0, 0, 0)
    return info + b"".join(rows) + b"".join(mask_rows)


# 3 x 2, 24 bits, bottom-up, with two bytes of gap before the pixels.
# Top row: red, green, blue; bottom row: white, black, grey.
top = b"".join(bgr(c) for c in (0xFF0000, 0x00FF00, 0x0000FF)) + b"\0\0\0"
bottom = b"".join(bgr(c) for c in (0xFFFFFF, 0x000000, 0x808080)) + b"\0\0\0"
bmp("bottom_up_24.bmp", 3, 2, 24, bottom + top, gap=b"\xAA\xBB")

# 2 x 2, 32 bits, top-down, with alpha: 80112233 FF445566 / 00778899 FFAABBCC.
rows = [(0x80112233, 0xFF445566), (0x00778899, 0xFFAABBCC)]
bmp("top_down_32.bmp", 2, -2, 32, b"".join(struct.pack("<II", *r) for r in rows))

# 3 x 2, 8 bits, three colours 102030 405060 708090; top row 0 1 2, bottom row 2 2 0.
palette = b"".join(bgr(c) + b"\0" for c in (0x102030, 0x405060, 0x708090))
bmp("paletted_8.bmp", 3, 2, 8, bytes([2, 2, 0, 0, 0, 1, 2, 0]), palette=palette)

# 2 x 1, 16 bits 5-6-5 as bit fields: red, green.
bmp("bitfields_16.bmp", 2, 1, 16, struct.pack("<HH", 0xF800, 0x07E0), compression=3,
    masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F))

# Icon of two images. 3 x 3, 24 bits: every pixel 0000FF but the middle one, which the mask
# makes transparent. 4 x 4, 32 bits: 40FF0000 in the top-left pixel, FF00FF00 elsewhere.
row3 = bgr(0x0000FF) * 3 + b"\0\0\0"
mask3 = [b"\0\0\0\0", b"\x40\0\0\0", b"\0\0\0\0"]
small = icon_image(3, 24, [row3] * 3, mask3)
green = struct.pack("<I", 0xFF00FF00)
rows4 = [green * 4] * 3 + [struct.pack("<I", 0x40FF0000) + green * 3]
large = icon_image(4, 32, rows4, [b"\0\0\0\0"] * 4)
images = [(3, 24, small), (4, 32, large)]
directory = struct.pack("<HHH", 0, 1, len(images))
offset = 6 + 16 * len(images)
for width, bits, data in images:
    directory += struct.pack("<BBBBHHII", width, width, 0, 0, 1, bits, len(data), offset)
    offset += len(data)
with open("app.ico", "wb") as out:
    out.write(directory + b"".join(data for _, _, data in images))
