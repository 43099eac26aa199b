#!/usr/bin/env python3
"""Writes welcome.ico from the icon drawn by draw.sh: 32 x 32, 256 colours, with a mask.

Usage: write_icon.py RGB ALPHA ICO
  RGB    the pixels, 8 bits a channel, rows top-down
  ALPHA  their opacity, 8 bits a pixel (128 and above: shown)
"""
import struct, sys
rgb = open(sys.argv[1], 'rb').read()
alpha = open(sys.argv[2], 'rb').read()
size = 32
assert len(rgb) == size * size * 3 and len(alpha) == size * size
opaque = [alpha[i] >= 128 for i in range(size * size)]
colours = sorted({rgb[3 * i:3 * i + 3] for i in range(size * size) if opaque[i]} - {b'\0\0\0'})
palette = [b'\0\0\0'] + colours            # index 0 is black: the colour under the mask
assert len(palette) <= 256
index = {c: i for i, c in enumerate(palette)}
xor = bytearray()                           # 8 bits a pixel, rows bottom-up, 32 bytes each
mask = bytearray()                          # 1 bit a pixel, 1 = see-through, rows of 4 bytes
for y in range(size - 1, -1, -1):
    bits = 0
    for x in range(size):
        i = y * size + x
        xor.append(index[rgb[3 * i:3 * i + 3]] if opaque[i] else 0)
        bits = bits << 1 | (0 if opaque[i] else 1)
    mask += bits.to_bytes(4, 'big')
pal = b''.join(bytes((c[2], c[1], c[0], 0)) for c in palette) + b'\0\0\0\0' * (256 - len(palette))
header = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, 8, 0, len(xor) + len(mask), 0, 0, 0, 0)
image = header + pal + bytes(xor) + bytes(mask)
icondir = struct.pack('<HHH', 0, 1, 1)
entry = struct.pack('<BBBBHHII', size, size, 0, 0, 1, 8, len(image), 6 + 16)
open(sys.argv[3], 'wb').write(icondir + entry + image)
