#!/usr/bin/env python3
"""Checks every include under src/ against the layer table of ARCHITECTURE.md.

The table (section "Layers", columns layer | folder | job, bottom layer first)
gives each layer its folders. A file may include files of its own layer and of
the layers below; an include that reaches a layer above is reported with its
file and line, and the check fails. So does anything the check cannot place: a
missing or empty table, a folder that does not exist, a file with includes
outside every layer's folder, or a quoted include that names no file.

Usage: check_layers.py REPOSITORY_ROOT
"""

import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
FOLDER = re.compile(r"`(src/[^`]*)`")


class TableError(Exception):
    pass


def cells(line):
    return [cell.strip() for cell in line.strip().strip("|").split("|")]


def read_layers(architecture):
    """Returns [(layer name, [folder, ...]), ...], bottom layer first."""
    lines = architecture.read_text(encoding="utf-8").splitlines()
    try:
        start = lines.index("## Layers")
    except ValueError:
        raise TableError(f'{architecture}: no section "## Layers"')
    section = []
    for line in lines[start + 1 :]:
        if line.startswith("## "):
            break
        section.append(line)
    header = next(
        (i for i, line in enumerate(section) if cells(line) == ["layer", "folder", "job"]), None
    )
    if header is None:
        raise TableError(f"{architecture}: no | layer | folder | job | table under Layers")
    layers = []
    for line in section[header + 2 :]:
        if not line.startswith("|"):
            break
        row = cells(line)
        folders = FOLDER.findall(row[1]) if len(row) == 3 else []
        if not folders:
            raise TableError(f"{architecture}: no `src/...` folder in the row: {line}")
        layers.append((row[0], [folder.rstrip("/") + "/" for folder in folders]))
    if len(layers) < 2:
        raise TableError(f"{architecture}: the layer table has fewer than two rows")
    return layers


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1]).resolve()
    try:
        layers = read_layers(root / "ARCHITECTURE.md")
    except TableError as error:
        print(error)
        return 2

    rank = {}  # folder -> (position from the bottom, layer name)
    for position, (name, folders) in enumerate(layers):
        for folder in folders:
            if not (root / folder).is_dir():
                print(f"ARCHITECTURE.md: layer {name}: no folder {folder}")
                return 2
            rank[folder] = (position, name)

    def layer_of(path):
        """The innermost layer folder holding path, or None."""
        if not path.is_relative_to(root):
            return None
        relative = path.relative_to(root).as_posix()
        owners = [folder for folder in rank if relative.startswith(folder)]
        return rank[max(owners, key=len)] if owners else None

    src = root / "src"
    faults = []
    files = 0
    includes = 0
    for path in sorted(p for p in src.rglob("*") if p.is_file()):
        name = path.relative_to(root).as_posix()
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        own = layer_of(path)
        found = False
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted, target = match.group(1) == '"', match.group(2)
            # Quoted includes look beside the file first, then in src/, as
            # the compiler does; angle includes count only if src/ has them.
            candidates = [path.parent / target, src / target] if quoted else [src / target]
            resolved = next((c.resolve() for c in candidates if c.is_file()), None)
            if resolved is None:
                if quoted:
                    faults.append(f'{name}:{number}: #include "{target}" names no file')
                continue
            found = True
            includes += 1
            if own is None:
                continue
            theirs = layer_of(resolved)
            if theirs is None:
                faults.append(f"{name}:{number}: {line.strip()} reaches outside every layer")
            elif theirs[0] > own[0]:
                faults.append(
                    f"{name}:{number}: {line.strip()} reaches up from {own[1]} to {theirs[1]}"
                )
        if found:
            files += 1
            if own is None:
                faults.append(f"{name}: includes files but lies in no layer's folder")

    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) against the layer table of ARCHITECTURE.md")
        return 1
    print(f"{includes} includes in {files} files keep to the {len(layers)} layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
