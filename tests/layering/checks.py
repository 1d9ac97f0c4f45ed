"""The record library's folders depend downwards only (called by ctest
through tests/support/runner.py)."""
import os
import re
from pathlib import Path

from runner import Failure

# From the top down; a folder may include its own headers and those of any
# folder below it.
LAYERS = ["interface", "generate", "format", "state", "platform"]


def downwards(o):
    """Fails when a file of a folder of --root includes a header of a folder
    above its own."""
    root = Path(o.one("root"))
    files = sorted(p for p in root.rglob("*") if p.suffix in (".h", ".cpp") and p.is_file())
    faults = []
    for path in files:
        file = path.relative_to(root).as_posix()
        folder = file.split("/")[0]
        if folder not in LAYERS:
            continue
        for line in path.read_text(encoding="utf-8", errors="replace").split("\n"):
            include = re.match(r'[ \t]*#[ \t]*include[ \t]*"([^"]*)"', line)
            if not include:
                continue
            header = include.group(1)
            target = header.split("/")[0]
            if target in LAYERS and LAYERS.index(target) < LAYERS.index(folder):
                faults.append(f"  {file} includes {header}: {target}/ lies above {folder}/")
    if faults:
        raise Failure(f"upward includes in {root}:\n" + "\n".join(faults))
    print(f"{len(files)} files of {root} include downwards only")


def files_below(root, skipped):
    """The files below root, in order, without walking into the skipped
    folders: a build folder changes while other tests run (a Wine prefix
    made and removed), and a walk through it would trip on what vanished."""
    found = []
    for folder, subfolders, names in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders if Path(folder, d) not in skipped)
        found.extend(Path(folder, n) for n in names if Path(folder, n).is_file())
    return sorted(found)


def nothing_includes(o):
    """Fails when a source or CMake file below --root (outside the --skip
    folders) includes or names a path under --forbidden, or when that folder
    exists at all below --root."""
    root = Path(o.one("root"))
    forbidden = o.one("forbidden").strip("/")
    skipped = [root / s for s in o.many("skip")]
    faults = []
    if (root / forbidden).exists():
        faults.append(f"  {forbidden}/ exists")
    for path in files_below(root, skipped):
        if path.suffix not in (".h", ".hpp", ".c", ".cpp", ".cmake") and path.name != "CMakeLists.txt":
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").split("\n"), 1):
            if forbidden + "/" in line and (path.suffix not in (".h", ".hpp", ".c", ".cpp") or
                                            re.match(r"[ \t]*#[ \t]*include", line)):
                faults.append(f"  {path.relative_to(root).as_posix()}:{number}: {line.strip()}")
    if faults:
        raise Failure(f"{forbidden}/ is reached below {root}:\n" + "\n".join(faults))
    print(f"nothing below {root} reaches {forbidden}/")


def includes_none_of(o):
    """Fails when a source file below --root includes a header whose name
    (as written in the include) matches one of the regular expressions
    --header."""
    root = Path(o.one("root"))
    patterns = [re.compile(p) for p in o.many("header")]
    faults = []
    files = sorted(p for p in root.rglob("*") if p.suffix in (".h", ".cpp") and p.is_file())
    for path in files:
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").split("\n"), 1):
            include = re.match(r'[ \t]*#[ \t]*include[ \t]*["<]([^">]*)[">]', line)
            if include and any(p.fullmatch(include.group(1)) for p in patterns):
                faults.append(f"  {path.relative_to(root).as_posix()}:{number} includes {include.group(1)}")
    if faults:
        raise Failure(f"forbidden includes in {root}:\n" + "\n".join(faults))
    print(f"{len(files)} files of {root} include none of {', '.join(o.many('header'))}")
