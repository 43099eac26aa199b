#!/usr/bin/env python3
"""Writes a picture in the form the program draws it from, so that reading it takes one inflate
straight into the bitmap and nothing else: a BITMAPINFOHEADER (32 bits a pixel, rows from the
bottom), then the pixels compressed with zlib. Each pixel is blue, green, red and alpha, as
AlphaBlend takes them: those of the see-through colour, the bottom-left pixel's, are all zero,
all others opaque. The build runs it on each drawn picture; the output is the same on every run.

Usage: write_picture.py SOURCE PICTURE
  SOURCE  a 24-bit BMP, or a PNG as write_png.py writes them (8-bit RGB, rows unfiltered)
"""
import struct, sys, zlib

source_path, picture_path = sys.argv[1], sys.argv[2]
data = open(source_path, 'rb').read()


def fail(why):
    sys.exit(f'write_picture.py: {source_path}: {why}')


def bmp_rows():
    """Rows from the bottom, each of blue, green, red bytes."""
    offset, = struct.unpack_from('<I', data, 10)
    size, width, height, planes, bits, compression = struct.unpack_from('<IiiHHI', data, 14)
    if data[:2] != b'BM' or size != 40 or height <= 0 or (planes, bits, compression) != (1, 24, 0):
        fail('not a 24-bit BMP with its rows from the bottom')
    stride = (width * 3 + 3) // 4 * 4
    return width, height, [data[offset + y * stride:offset + y * stride + width * 3] for y in range(height)]


def png_rows():
    """The same from a PNG, whose rows run from the top in red, green, blue."""
    width, height, depth, colour, _, _, interlace = struct.unpack_from('>IIBBBBB', data, 16)
    if (depth, colour, interlace) != (8, 2, 0):
        fail('not an 8-bit RGB PNG without interlacing')
    idat, at = b'', 8
    while at < len(data):
        length, = struct.unpack_from('>I', data, at)
        if data[at + 4:at + 8] == b'IDAT':
            idat += data[at + 8:at + 8 + length]
        at += 12 + length
    raw, stride = zlib.decompress(idat), width * 3 + 1
    if len(raw) != stride * height or any(raw[y * stride] for y in range(height)):
        fail('rows filtered or cut short: write it with write_png.py')
    rows = []
    for y in reversed(range(height)):
        rgb = raw[y * stride + 1:(y + 1) * stride]
        bgr = bytearray(len(rgb))
        bgr[0::3], bgr[1::3], bgr[2::3] = rgb[2::3], rgb[1::3], rgb[0::3]
        rows.append(bytes(bgr))
    return width, height, rows


if data[:2] == b'BM':
    width, height, rows = bmp_rows()
elif data[:8] == b'\x89PNG\r\n\x1a\n':
    width, height, rows = png_rows()
else:
    fail('neither BMP nor PNG')

see_through = rows[0][:3]
pixels = bytearray()
for row in rows:
    for x in range(0, width * 3, 3):
        bgr = row[x:x + 3]
        pixels += b'\0\0\0\0' if bgr == see_through else bgr + b'\xff'
header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 32, 0, len(pixels), 0, 0, 0, 0)
with open(picture_path, 'wb') as picture:
    picture.write(header + zlib.compress(bytes(pixels), 9))
