#!/usr/bin/env python3
"""Fails where the program passes Windows something that Windows 7 SP1 lacks, unguarded.

Wine has everything, so only this shows it. The list (windows7.txt) names each function,
information class and flag with the documentation's words. A function must not be imported, as
the import table shows: one missing import keeps the whole program from loading, so it is looked
up and used only where found. A class or flag, read in the sources, may be used only in a function
that first looks up what the list names as coming with it; or, where nothing can be looked up for
it and the list names what Windows 7 has in its place ("else:NAME"), only in a function that uses
that too, for where Windows refuses it. Any other use, outside comments and strings, fails.

Usage: windows7.py LIST OBJDUMP PROGRAM SOURCE_FOLDER...
"""
import pathlib
import re
import subprocess
import sys


def read_list(path):
    entries = {}
    for line in pathlib.Path(path).read_text().splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        name, kind, after, words = (part.strip() for part in line.split("|", 3))
        entries[name] = (kind, after.split(), words)
    return entries


def imported(objdump, program):
    headers = subprocess.run([objdump, "-p", program], capture_output=True, text=True, check=True).stdout
    return set(re.findall(r"^\s+[0-9a-f]+\s+\d+\s+(\w+)$", headers, re.MULTILINE))


def code_of(line):
    """The line without its comment and with its strings emptied, and the strings it holds."""
    strings = re.findall(r'"((?:[^"\\]|\\.)*)"', line)
    code = re.sub(r'"(?:[^"\\]|\\.)*"', '""', line).split("//", 1)[0]
    return code, strings


def functions(lines):
    """The lines in runs, one a function: each begins with a line at the left margin."""
    runs = []
    for number, line in enumerate(lines, 1):
        if not runs or (line[:1] not in ("", " ", "}", "#", "/") and not line.startswith("namespace")):
            runs.append([])
        runs[-1].append((number, line))
    return runs


def unguarded_uses(source, entries):
    found = []
    for run in functions(source.read_text(errors="replace").splitlines()):
        used = {name for _, line in run for name in re.findall(r"\b\w+\b", code_of(line)[0])}
        looked_up = set()
        for number, line in run:
            code, strings = code_of(line)
            looked_up.update(strings)
            for name in re.findall(r"\b\w+\b", code):
                if name not in entries:
                    continue
                kind, after, words = entries[name]
                # A function named in the sources is imported, or only a type's name.
                if kind == "function" or any(
                    guard.removeprefix("else:") in used if guard.startswith("else:") else guard in looked_up
                    for guard in after
                ):
                    continue
                found.append(f"{source}:{number}: {name} is used unguarded; Windows 7 lacks it ({words})")
    return found


def main(listing, objdump, program, *folders):
    entries = read_list(listing)
    failures = [f"{program} imports {name}, so it does not start on Windows 7 ({entries[name][2]})"
                for name in sorted(imported(objdump, program) & entries.keys())]
    for folder in folders:
        for source in sorted(pathlib.Path(folder).rglob("*")):
            if source.suffix in (".cpp", ".h"):
                failures += unguarded_uses(source, entries)
    for failure in failures:
        print(failure)
    print(f"{len(entries)} names that Windows 7 lacks; {len(failures)} used unguarded")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
