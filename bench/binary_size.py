#!/usr/bin/env python3
"""Prints the size of each program file given, and how much of it is not resources (pictures,
icon, manifest, version): the code and data that the program's own build decides."""
import struct
import sys


def sizes(path):
    data = open(path, "rb").read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    sections, optional = struct.unpack_from("<H12xH", data, pe + 6)
    table = pe + 24 + optional
    resources = 0
    for i in range(sections):
        name, raw = struct.unpack_from("<8s8xI", data, table + 40 * i)
        if name.rstrip(b"\0") == b".rsrc":
            resources += raw
    return len(data), resources


for path in sys.argv[1:]:
    total, resources = sizes(path)
    rest = total - resources
    print(f"{path}: {total} bytes, resources {resources}, besides the resources {rest} ({rest / 1024:.1f} KiB)")
