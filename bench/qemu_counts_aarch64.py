#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Instructions an element of each array path under qemu-aarch64: counts,
not times. Builds bench/qemu_counts_aarch64.cpp against an AArch64 build's
libraries, runs it under qemu's log of translated blocks and their
executions (-d in_asm,exec,nochain: each block's instructions once, each
execution a line), once with the entry point's call and once without,
and prints the difference over the elements, by routine, path and set.

    qemu_counts_aarch64.py BUILD_DIR [--elements N] [--compiler aarch64-linux-gnu-g++]
"""
import argparse
import collections
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Each path, with the CPU it runs on.
PATHS = [
    ("scalar", "max,sve=off"),
    ("neon", "max,sve=off"),
    ("sve128", "max,sve128=on"),
    ("sve256", "max,sve256=on"),
    ("sve512", "max,sve512=on"),
    ("sve2048", "max,sve2048=on,sve-default-vector-length=256"),
]
ROUTINES = ["redupif", "ctansf", "cchshf"]
SETS = ["U", "W"]
BLOCK_START = re.compile(r"^IN:")
INSTRUCTION = re.compile(r"^0x([0-9a-f]+):")
EXECUTION = re.compile(r"^Trace \d+: 0x[0-9a-f]+ \[[0-9a-f]+/([0-9a-f]+)/")


def build(build_dir, compiler, work):
    driver = os.path.join(work, "qemu_counts")
    subprocess.run([compiler, "-std=c++20", "-O2", "-static", "-I", os.path.join(ROOT, "subrf"),
                    "-I", os.path.join(ROOT, "conformance"), os.path.join(ROOT, "bench", "qemu_counts_aarch64.cpp"),
                    os.path.join(build_dir, "libsubrf.a"), "-o", driver], check=True)
    return driver


def executed(driver, cpu, args, log):
    """The instructions the run executes, by its log."""
    subprocess.run(["qemu-aarch64", "-cpu", cpu, "-d", "in_asm,exec,nochain", "-D", log, driver] + args,
                   check=True, stdout=subprocess.DEVNULL)
    sizes = {}
    executions = collections.Counter()
    block = None
    with open(log, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            if BLOCK_START.match(line):
                block = []
                continue
            found = INSTRUCTION.match(line)
            if block is not None and found:
                if not block:
                    start = int(found.group(1), 16)
                block.append(line)
                sizes[start] = len(block)
                continue
            found = EXECUTION.match(line)
            if found:
                block = None
                executions[int(found.group(1), 16)] += 1
    os.remove(log)
    return sum(sizes.get(pc, 0) * count for pc, count in executions.items())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--elements", type=int, default=4096)
    parser.add_argument("--compiler", default="aarch64-linux-gnu-g++")
    options = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        driver = build(options.build_dir, options.compiler, work)
        log = os.path.join(work, "log")
        print("| routine | set | " + " | ".join(name for name, _ in PATHS) + " |")
        print("|---|---|" + "---:|" * len(PATHS))
        for routine in ROUTINES:
            for inputs in SETS:
                counts = []
                for name, cpu in PATHS:
                    args = [routine, name, inputs, str(options.elements)]
                    total = executed(driver, cpu, args + ["1"], log) - executed(driver, cpu, args + ["0"], log)
                    counts.append(f"{total / options.elements:.1f}")
                print(f"| `{routine}` | {inputs} | " + " | ".join(counts) + " |", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
