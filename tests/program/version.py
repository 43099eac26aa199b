#!/usr/bin/env python3
"""Fails when the program's version resource does not show the given version.

Reads the resource the way Windows' file properties do: the fixed file and product versions
(four numbers) and the FileVersion and ProductVersion texts of the first string table.

Usage: version.py PROGRAM VERSION     (VERSION as major.minor.patch)
"""
import sys

import pefile


def main(program, version):
    pe = pefile.PE(program)
    if (not hasattr(pe, "VS_FIXEDFILEINFO") or pe.VS_VERSIONINFO[0].Key != b"VS_VERSION_INFO"
            or pe.VS_FIXEDFILEINFO[0].Signature != 0xFEEF04BD):
        print(f"{program}: no version resource")
        return 1
    fixed = pe.VS_FIXEDFILEINFO[0]
    problems = []
    expected = tuple(int(n) for n in version.split(".")) + (0,)
    for name, ms, ls in (("fixed file version", fixed.FileVersionMS, fixed.FileVersionLS),
                         ("fixed product version", fixed.ProductVersionMS, fixed.ProductVersionLS)):
        shown = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
        if shown != expected:
            problems.append(f"{name} is {'.'.join(map(str, shown))}")
    tables = [table for info in pe.FileInfo[0] if info.Key == b"StringFileInfo" for table in info.StringTable]
    texts = {key.decode(): value.decode().rstrip("\0") for key, value in tables[0].entries.items()} if tables else {}
    for name in ("FileVersion", "ProductVersion"):
        if texts.get(name) != version:
            problems.append(f"{name} is {texts.get(name)!r}")
    for problem in problems:
        print(f"{program}: {problem}, not {version}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
