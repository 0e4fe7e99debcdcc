#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The speed prose quotes its table: every figure in the prose under
HEADING is a ratio of the table above it (or a bound of the inputs, from
its range column, or a goal, after '≤'), and no figure is given in another
form ('N times', 'N%') that the table cannot hold it to. The section ends
at the next heading of its level or above.

    speed_figures.py docs/speed.md '## The routines'
"""
import re
import sys


def speed_section(text, heading):
    start = text.index("\n" + heading + "\n")
    level = heading.split(" ")[0]
    ends = [m.start() for m in re.finditer(r"\n(#+) ", text[start + 1:])
            if len(m.group(1)) <= len(level)]
    return text[start:start + 1 + ends[0]] if ends else text[start:]


def main():
    section = speed_section(open(sys.argv[1], encoding="utf-8").read(), sys.argv[2])
    table = [line for line in section.splitlines() if line.startswith("| ") and "---" not in line]
    header = [cell.strip() for cell in table[0].strip("|").split("|")]
    column = next(i for i, name in enumerate(header) if "÷" in name)
    ratios = {row.strip("|").split("|")[column].strip() for row in table[1:]}
    # The inputs' bounds (|x| <= 0.5) are the table's too, in its range column.
    ranges = header.index("range")
    bounds = {b for row in table[1:] for b in re.findall(r"\d+(?:\.\d+)?", row.strip("|").split("|")[ranges])}
    prose = section[section.index(table[-1]) + len(table[-1]):]
    faults = []
    # A figure after '≤' is a goal, not a measurement.
    for figure in re.findall(r"(?<![\w.])(?<!≤ )\d+\.\d+(?![\w.])", prose):
        if figure not in ratios and figure not in bounds:
            faults.append(f"{figure} is not a ratio of the table")
    for phrase in re.findall(r"\b\d[\d.,]*\s*(?:times|%)", prose):
        faults.append(f"'{phrase}': give it as the table's ratio")
    if not ratios or not re.search(r"\d\.\d", prose):
        faults.append(f"no table or no figures found under '{sys.argv[2]}'")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
