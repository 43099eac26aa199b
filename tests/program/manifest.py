#!/usr/bin/env python3
"""Checks the manifest embedded in the program: what Windows reads from it, Wine mostly ignores.

- the common controls, version 6, from the system's side-by-side store;
- Windows 7, 8, 8.1 and 10/11 declared as supported, so that none runs the program with its
  Vista behaviour;
- started as the user who starts it (asInvoker);
- scaled by the program itself on each screen: per monitor, version 2 then version 1
  (dpiAwareness), and on systems before Windows 10 dpiAware "true/pm", so that none stretches
  its windows into a blur;
- an architecture that fits the program file, which Windows otherwise refuses to start.

Usage: manifest.py PROGRAM
"""
import sys
import xml.etree.ElementTree as ElementTree

import pefile

CREATEPROCESS_MANIFEST = 1
ARCHITECTURES = {0x014C: "x86", 0x8664: "amd64"}
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
TRUST = ("{urn:schemas-microsoft-com:asm.v2}", "{urn:schemas-microsoft-com:asm.v3}")
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
DPI_AWARE = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}dpiAware"
DPI_AWARENESS = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}dpiAwareness"
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}
COMMON_CONTROLS = {
    "type": "win32",
    "name": "Microsoft.Windows.Common-Controls",
    "version": "6.0.0.0",
    "publicKeyToken": "6595b64144ccf1df",
}


def read_manifest(program):
    """The machine the program is built for, and its manifest resource (type 24, name 1), or None."""
    pe = pefile.PE(program)
    architecture = ARCHITECTURES.get(pe.FILE_HEADER.Machine, hex(pe.FILE_HEADER.Machine))
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries if hasattr(pe, "DIRECTORY_ENTRY_RESOURCE") else []:
        if kind.id == pefile.RESOURCE_TYPE["RT_MANIFEST"]:
            for name in kind.directory.entries:
                if name.id == CREATEPROCESS_MANIFEST:
                    data = name.directory.entries[0].data.struct
                    return architecture, pe.get_data(data.OffsetToData, data.Size)
    return architecture, None


def problems(architecture, manifest):
    root = ElementTree.fromstring(manifest)
    fitting = {"*", architecture}
    identity = root.find(ASM_V1 + "assemblyIdentity")
    if identity is None or identity.get("processorArchitecture") not in fitting:
        yield f"the program's identity names no architecture that fits {architecture}"

    bound = [d for d in root.iter(ASM_V1 + "dependentAssembly")
             if (i := d.find(ASM_V1 + "assemblyIdentity")) is not None
             and all(i.get(k) == v for k, v in COMMON_CONTROLS.items())
             and i.get("processorArchitecture") in fitting]
    if not bound:
        yield f"no dependency on the common controls 6.0.0.0 for {architecture} or any architecture"

    declared = {os.get("Id", "").lower() for os in root.iter(COMPATIBILITY + "supportedOS")}
    for guid, system in SUPPORTED_OS.items():
        if guid not in declared:
            yield f"{system} is not declared as supported"

    levels = [e.get("level") for ns in TRUST for e in root.iter(ns + "requestedExecutionLevel")]
    if levels != ["asInvoker"]:
        yield f"the requested execution level is {levels or 'missing'}, not asInvoker"

    awareness = [[mode.strip().lower() for mode in (e.text or "").split(",")] for e in root.iter(DPI_AWARENESS)]
    if awareness != [["permonitorv2", "permonitor"]]:
        yield f"the DPI awareness is {awareness or 'missing'}, not PerMonitorV2 then PerMonitor"
    aware = [(e.text or "").strip().lower() for e in root.iter(DPI_AWARE)]
    if aware != ["true/pm"]:
        yield f"dpiAware is {aware or 'missing'}, not true/pm"


def main(program):
    architecture, manifest = read_manifest(program)
    if manifest is None:
        print(f"{program}: no manifest resource (type 24, name 1)")
        return 1
    found = list(problems(architecture, manifest))
    for problem in found:
        print(f"{program}: {problem}")
    if not found:
        print(f"{program}: manifest for {architecture} is complete")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
