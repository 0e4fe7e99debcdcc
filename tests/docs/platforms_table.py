#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The README's platforms table is the presets': every cross target of
CMakePresets.json has its row, every preset the table names exists, and
the count of Linux ABIs the README gives is the table's rows but Windows.

    platforms_table.py README.md CMakePresets.json
"""
import json
import re
import sys

NUMBERS = "zero one two three four five six seven eight nine ten eleven twelve".split()


def table_rows(readme):
    start = readme.index("\n## Platforms\n")
    end = readme.index("\n## ", start + 1)
    section = readme[start:end]
    rows = [line for line in section.splitlines() if line.startswith("| ") and "---" not in line]
    return section, rows[1:]


def inherited(preset):
    parents = preset.get("inherits", [])
    return parents if isinstance(parents, list) else [parents]


def main():
    readme = open(sys.argv[1], encoding="utf-8").read()
    presets = json.load(open(sys.argv[2], encoding="utf-8"))["configurePresets"]
    names = {p["name"] for p in presets if not p.get("hidden")}
    cross = {p["name"] for p in presets if "cross" in inherited(p)}
    section, rows = table_rows(readme)
    faults = []
    listed = []
    windows = 0
    for row in rows:
        cells = [c.strip() for c in row.strip("|").split("|")]
        row_presets = re.findall(r"`([^`]+)`", cells[1])
        listed += row_presets
        windows += any(p == "win64" for p in row_presets)
    for name in sorted(set(listed) - names):
        faults.append(f"the table names a preset that does not exist: {name}")
    for name in sorted(cross - set(listed)):
        faults.append(f"the cross target {name} has no row")
    for name in sorted({n for n in listed if listed.count(n) > 1}):
        faults.append(f"{name} is in more than one row")
    linux = len(rows) - windows
    said = re.search(r"on (\d+|\w+) Linux ABIs and\s+Windows x64", section)
    if not said:
        faults.append("the section does not say on how many Linux ABIs and Windows x64")
    elif said.group(1) not in (str(linux), NUMBERS[linux] if linux < len(NUMBERS) else ""):
        faults.append(f"the section says {said.group(1)} Linux ABIs; the table has {linux}")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
