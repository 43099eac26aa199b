#!/usr/bin/env python3
"""Fails unless the program carries the list of the medium's files that the folder holds, or,
with --none, unless it carries no list.

Reads the list (RCDATA resource MEDIUM_LIST) with pefile and lists the folder itself: every file
but welcome.exe, "SHA-256 SIZE PATH", the path with backslashes, in the byte order of the paths.

Usage: medium_list.py PROGRAM FOLDER
       medium_list.py PROGRAM --none
"""
import hashlib
import os
import sys

import pefile

RT_RCDATA = 10


def carried(program):
    pe = pefile.PE(program)
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return None
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != RT_RCDATA:
            continue
        for entry in kind.directory.entries:
            if entry.name is not None and str(entry.name) == "MEDIUM_LIST":
                data = entry.directory.entries[0].data.struct
                return pe.get_data(data.OffsetToData, data.Size).decode("utf-8")
    return None


def listing(folder):
    lines = []
    for where, _, names in os.walk(folder):
        for name in names:
            path = os.path.relpath(os.path.join(where, name), folder)
            if path.lower() == "welcome.exe":
                continue
            with open(os.path.join(folder, path), "rb") as file:
                data = file.read()
            lines.append((path.replace("/", "\\"), f"{hashlib.sha256(data).hexdigest()} {len(data)}"))
    lines.sort(key=lambda line: line[0].encode("utf-8"))
    return "".join(f"{digest} {path}\n" for path, digest in lines)


def main(program, folder):
    text = carried(program)
    if folder == "--none":
        if text is not None:
            print(f"{program} carries a list of a medium's files:\n{text}")
            return 1
        return 0
    if text is None:
        print(f"{program} carries no list of the medium's files")
        return 1
    expected = listing(folder)
    if text != expected:
        print(f"{program} lists:\n{text}\n{folder} holds:\n{expected}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
