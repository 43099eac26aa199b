#!/usr/bin/env python3
"""Writes a picture in the form the program draws it from, so that reading it takes one inflate
straight into the bitmap and nothing else: a BITMAPINFOHEADER (32 bits a pixel, rows from the
bottom), then the pixels compressed with zlib. Each pixel is blue, green, red and alpha, as
AlphaBlend takes them: those of the see-through colour, the bottom-left pixel's, are all zero,
all others opaque. The build runs it on each drawing; the output is the same on every run.

Usage: write_picture.py CONVERT DRAWING PICTURE
  CONVERT  ImageMagick's convert, which reads the drawing (the committed ones are 24-bit BMP and
           PNG), as check_pictures.py does
"""
import re, struct, subprocess, sys, zlib

convert, drawing_path, picture_path = sys.argv[1:]


def fail(why):
    sys.exit(f'write_picture.py: {drawing_path}: {why}')


# A binary PPM: its size, then red, green and blue bytes, rows from the top.
read = subprocess.run([convert, drawing_path, '-depth', '8', 'ppm:-'], capture_output=True)
if read.returncode:
    fail(read.stderr.decode(errors='replace').strip() or f'{convert} failed')
header = re.match(rb'P6\s+(\d+)\s+(\d+)\s+255\s', read.stdout)
if not header:
    fail(f'{convert} gave no 8-bit PPM')
width, height = int(header[1]), int(header[2])
rgb = read.stdout[header.end():]
if len(rgb) != width * height * 3:
    fail(f'{convert} gave {len(rgb)} bytes of pixels for {width} x {height}')

stride = width * 3
see_through = rgb[(height - 1) * stride:(height - 1) * stride + 3]
pixels = bytearray()
for y in reversed(range(height)):
    for x in range(y * stride, (y + 1) * stride, 3):
        pixel = rgb[x:x + 3]
        pixels += b'\0\0\0\0' if pixel == see_through else pixel[::-1] + b'\xff'
info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 32, 0, len(pixels), 0, 0, 0, 0)
with open(picture_path, 'wb') as picture:
    picture.write(info + zlib.compress(bytes(pixels), 9))
