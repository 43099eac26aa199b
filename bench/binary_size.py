#!/usr/bin/env python3
"""Prints the size of each program file given, and how much of it is not resources (pictures,
icon, manifest, version): the code and data that the program's own build decides."""
import os
import sys

import pefile


def resources_size(path):
    """The bytes of the file that the section holding the resource directory takes up."""
    pe = pefile.PE(path, fast_load=True)
    directory = pe.OPTIONAL_HEADER.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]]
    section = pe.get_section_by_rva(directory.VirtualAddress) if directory.Size else None
    return section.SizeOfRawData if section else 0


for path in sys.argv[1:]:
    total, resources = os.path.getsize(path), resources_size(path)
    rest = total - resources
    print(f"{path}: {total} bytes, resources {resources}, besides the resources {rest} ({rest / 1024:.1f} KiB)")
