#!/usr/bin/env python3
"""Checks the committed pictures for what the program relies on: their sizes and formats, the
see-through colour of the artwork and the glyph, that the artwork holds no words where the
program draws its texts, and the icon's images. draw.sh runs it after
each redraw, and the tests on every run.

Usage: check_pictures.py FOLDER CONVERT
  FOLDER   the resources folder
  CONVERT  ImageMagick's convert, to read the PNGs
"""
import os, struct, subprocess, sys
d, im = sys.argv[1], sys.argv[2]

def rows(data, w, h):
    return [[tuple(data[3 * (y * w + x) + c] for c in range(3)) for x in range(w)] for y in range(h)]

def bmp(name, width, height):
    data = open(os.path.join(d, name), 'rb').read()
    offset, = struct.unpack_from('<I', data, 10)
    size, w, h, planes, bits, compression = struct.unpack_from('<IiiHHI', data, 14)
    assert data[:2] == b'BM' and size == 40 and (w, h) == (width, height), name
    assert planes == 1 and bits == 24 and compression == 0, name
    row = (w * 3 + 3) // 4 * 4
    return [[tuple(data[offset + (h - 1 - y) * row + 3 * x + 2 - c] for c in range(3))
             for x in range(w)] for y in range(h)]

def png(name, width, height):
    path = os.path.join(d, name)
    data = open(path, 'rb').read()
    w, h, depth, colour = struct.unpack_from('>IIBB', data, 16)
    assert data[:8] == b'\x89PNG\r\n\x1a\n' and data[12:16] == b'IHDR', name
    assert (w, h, depth, colour) == (width, height, 8, 2), (name, w, h, depth, colour)  # 24-bit RGB
    return rows(subprocess.run([im, path, 'rgb:-'], check=True, capture_output=True).stdout, w, h)

# The program makes the colour of the bottom-left pixel see-through: in the artwork exactly a
# frame one design pixel wide (rounded), in the glyph the background.
arts = (bmp('artwork.bmp', 448, 335), png('artwork_144.png', 672, 503), png('artwork_192.png', 896, 670))
for art, frame_width in zip(arts, (1, 2, 2)):
    w, h = len(art[0]), len(art)
    key = art[h - 1][0]
    frame = w * h - (w - 2 * frame_width) * (h - 2 * frame_width)
    count = sum(row.count(key) for row in art)
    assert key == (0x0B, 0x2A, 0x4A) and count == frame, ('artwork frame colour', w, key, count)

# The program draws the front window's texts over the artwork, in the user's language: the card is
# plain where the four labels go (right-aligned at x 398, with room for longer ones to the left),
# and the header band has no light ink (its blue has little red) where the maker's name and the
# product's go. In design pixels.
def scaled(n, w):
    return (n * w + 224) // 448

for art in arts:
    w = len(art[0])
    for centre in (98, 131, 165, 194):
        band = [art[y][x] for y in range(scaled(centre - 8, w), scaled(centre + 8, w))
                for x in range(scaled(258, w), scaled(400, w))]
        assert min(min(p) for p in band) >= 0xE8, ('words on the card', w, centre)
    header = [art[y][x] for y in range(scaled(10, w), scaled(60, w))
              for x in range(scaled(52, w), scaled(340, w))]
    assert max(p[0] for p in header) < 0x80, ('words in the header', w)

for glyph in (bmp('glyph.bmp', 23, 26), png('glyph_144.png', 35, 39), png('glyph_192.png', 46, 52)):
    assert glyph[-1][0] == (0xF0, 0xF0, 0xF0), 'glyph background'

# The icon: one image for each size the system asks for (16 for the small icon, 32 for the large
# one, 20, 24 and 48 at other scales), each in 256 colours with a mask, one after the other.
ico = open(os.path.join(d, 'welcome.ico'), 'rb').read()
reserved, kind, n = struct.unpack_from('<HHH', ico, 0)
assert (reserved, kind) == (0, 1), 'icon file'
sizes, end = [], 6 + 16 * n
for i in range(n):
    w, h, colours, _, planes, bits, length, offset = struct.unpack_from('<BBBBHHII', ico, 6 + 16 * i)
    assert (h, colours, planes, bits) == (w, 0, 1, 8), ('icon entry', w, h, colours, planes, bits)
    size, bw, bh, bplanes, bbits, compression = struct.unpack_from('<IiiHHI', ico, offset)
    assert (size, bw, bh, bplanes, bbits, compression) == (40, w, 2 * w, 1, 8, 0), ('icon image', w)
    pixels, mask = (w + 3) // 4 * 4 * w, (w + 31) // 32 * 4 * w
    assert (offset, length) == (end, 40 + 256 * 4 + pixels + mask), ('icon image', w, offset, length)
    sizes.append(w)
    end += length
assert end == len(ico) and sorted(sizes) == [16, 20, 24, 32, 48], ('icon sizes', sizes)
print('check_pictures.py: artwork, glyph (each at 96, 144 and 192 dpi) and welcome.ico are as the program needs them')
