#!/usr/bin/env python3
"""Fails when the program imports a DLL from outside the system's known DLLs.

The loader takes a known DLL from the system folder only. Any other DLL it looks for in the
program's own folder first, before the program's first line runs, so whoever can put a file
beside the program runs code in it. Wine loads what it finds without complaint: only the import
table shows the fault.

Usage: imports.py OBJDUMP PROGRAM
"""
import re
import subprocess
import sys

# The known DLLs that every supported Windows (7 to 11) has.
KNOWN = {
    "advapi32.dll", "clbcatq.dll", "comdlg32.dll", "difxapi.dll", "gdi32.dll", "imagehlp.dll",
    "imm32.dll", "kernel32.dll", "msctf.dll", "msvcrt.dll", "normaliz.dll", "nsi.dll",
    "ole32.dll", "oleaut32.dll", "psapi.dll", "rpcrt4.dll", "sechost.dll", "setupapi.dll",
    "shell32.dll", "shlwapi.dll", "user32.dll", "wldap32.dll", "ws2_32.dll",
}
# Not a known DLL but the loader itself: the kernel maps it into every process from the system
# folder before anything is looked for.
LOADER = {"ntdll.dll"}
# Bound to the system's side-by-side copy by the manifest; manifest.py checks that binding.
BOUND_BY_MANIFEST = {"comctl32.dll"}


def main(objdump, program):
    headers = subprocess.run([objdump, "-p", program], capture_output=True, text=True, check=True).stdout
    imports = re.findall(r"^\s*DLL Name: (\S+)$", headers, re.MULTILINE)
    if not imports:
        print(f"{program}: no import table found")
        return 1
    outside = [name for name in imports if name.lower() not in KNOWN | LOADER | BOUND_BY_MANIFEST]
    print(f"{program} imports {', '.join(imports)}")
    for name in outside:
        print(f"{name} is not a known DLL: the loader would look for it beside the program")
    return 1 if outside else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
