#!/usr/bin/env python3
"""Writes a 24-bit PNG whose rows are all unfiltered (filter type 0), so that write_picture.py
reads it with zlib alone, where ImageMagick would pick a filter for each row. Only IHDR, IDAT and
IEND, so the file is the same on every run.

Usage: write_png.py RGB WIDTH HEIGHT PNG
  RGB  the pixels, 8 bits a channel, rows top-down
"""
import struct, sys, zlib

rgb_path, width, height, png_path = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
rgb = open(rgb_path, 'rb').read()
row = width * 3
assert len(rgb) == row * height, (rgb_path, len(rgb), width, height)


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))


rows = b''.join(b'\0' + rgb[y * row:(y + 1) * row] for y in range(height))
header = struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)  # 8-bit RGB, not interlaced
with open(png_path, 'wb') as png:
    png.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(rows, 9)) +
              chunk(b'IEND', b''))
