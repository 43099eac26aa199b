#!/usr/bin/env python3
"""Writes welcome.ico from the images draw.sh drew: each in 256 colours, with a mask.

Usage: write_icon.py ICO RGB ALPHA [RGB ALPHA ...]
  RGB    one square image's pixels, 8 bits a channel, rows top-down
  ALPHA  their opacity, 8 bits a pixel (128 and above: shown)
"""
import math, struct, sys


def image(rgb, alpha):
    """One image as the icon file holds it: header, palette, colour indices, mask."""
    size = math.isqrt(len(alpha))
    assert len(rgb) == size * size * 3 and len(alpha) == size * size
    opaque = [alpha[i] >= 128 for i in range(size * size)]
    colours = sorted({rgb[3 * i:3 * i + 3] for i in range(size * size) if opaque[i]} - {b'\0\0\0'})
    palette = [b'\0\0\0'] + colours            # index 0 is black: the colour under the mask
    assert len(palette) <= 256
    index = {c: i for i, c in enumerate(palette)}
    mask_row = (size + 31) // 32 * 4
    xor = bytearray()                           # 8 bits a pixel, rows bottom-up (size is a multiple of 4)
    mask = bytearray()                          # 1 bit a pixel, 1 = see-through, rows of whole DWORDs
    for y in range(size - 1, -1, -1):
        bits = 0
        for x in range(size):
            i = y * size + x
            xor.append(index[rgb[3 * i:3 * i + 3]] if opaque[i] else 0)
            bits = bits << 1 | (0 if opaque[i] else 1)
        mask += (bits << (mask_row * 8 - size)).to_bytes(mask_row, 'big')
    pal = b''.join(bytes((c[2], c[1], c[0], 0)) for c in palette) + b'\0\0\0\0' * (256 - len(palette))
    header = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, 8, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return size, header + pal + bytes(xor) + bytes(mask)


images = [image(open(rgb, 'rb').read(), open(alpha, 'rb').read())
          for rgb, alpha in zip(sys.argv[2::2], sys.argv[3::2])]
directory = struct.pack('<HHH', 0, 1, len(images))
offset = len(directory) + 16 * len(images)
for size, data in images:
    directory += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 8, len(data), offset)
    offset += len(data)
open(sys.argv[1], 'wb').write(directory + b''.join(data for _, data in images))
