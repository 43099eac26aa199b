#!/usr/bin/env python3
"""Fails when the program's version resource does not show the given version.

Reads the resource the way Windows' file properties do: the fixed file and product versions
(four numbers) and the FileVersion and ProductVersion texts of the first string table.

Usage: version.py PROGRAM VERSION     (VERSION as major.minor.patch)
"""
import struct
import sys

RT_VERSION = 16


def resource_data(image, type_id):
    """The bytes of the first resource of a type, found through the PE resource directory."""
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", image, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    rsrc_rva = struct.unpack_from("<I", image, directories + 2 * 8)[0]

    def offset(rva):
        for i in range(sections):
            header = optional + optional_size + 40 * i
            size, address, raw_size, raw = struct.unpack_from("<IIII", image, header + 8)
            if address <= rva < address + max(size, raw_size):
                return raw + rva - address
        raise ValueError(f"RVA {rva:#x} is in no section")

    root = offset(rsrc_rva)

    def first_entry(directory, wanted=None):
        named, numbered = struct.unpack_from("<HH", image, directory + 12)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", image, directory + 16 + 8 * i)
            if wanted is None or name == wanted:
                return target
        raise ValueError(f"no resource entry {wanted}")

    entry = first_entry(root, type_id)
    while entry & 0x80000000:
        entry = first_entry(root + (entry & 0x7FFFFFFF))
    data_rva, size = struct.unpack_from("<II", image, root + entry)
    start = offset(data_rva)
    return image[start:start + size]


def align(position):
    return (position + 3) & ~3


def block(data, position):
    """One version-resource block: (key, value bytes, children's start, end)."""
    length, value_length, kind = struct.unpack_from("<HHH", data, position)
    key_end = position + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[position + 6:key_end].decode("utf-16-le")
    value_start = align(key_end + 2)
    value_size = value_length * 2 if kind == 1 else value_length
    return key, data[value_start:value_start + value_size], align(value_start + value_size), position + length


def children(data, start, end):
    while start < end:
        key, value, inner, after = block(data, start)
        yield key, value, inner, after
        start = align(after)


def main(program, version):
    with open(program, "rb") as f:
        data = resource_data(f.read(), RT_VERSION)
    key, fixed, inner, end = block(data, 0)
    problems = []
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    if key != "VS_VERSION_INFO" or signature != 0xFEEF04BD:
        print(f"{program}: no version resource")
        return 1
    expected = tuple(int(n) for n in version.split(".")) + (0,)
    for name, ms, ls in (("fixed file version", file_ms, file_ls), ("fixed product version", product_ms, product_ls)):
        shown = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
        if shown != expected:
            problems.append(f"{name} is {'.'.join(map(str, shown))}")
    texts = {}
    for key, _, inner, after in children(data, inner, end):
        if key == "StringFileInfo":
            table = next(children(data, inner, after))
            for name, value, _, _ in children(data, table[2], table[3]):
                texts[name] = value.decode("utf-16-le").rstrip("\0")
    for name in ("FileVersion", "ProductVersion"):
        if texts.get(name) != version:
            problems.append(f"{name} is {texts.get(name)!r}")
    for problem in problems:
        print(f"{program}: {problem}, not {version}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
