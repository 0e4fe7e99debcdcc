#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Instructions an element of each array entry point under qemu-user, for
hosts that cannot run the target: qemu_counts_riscv64.cpp built against the
library (non-PIE, so that the log's addresses are its symbols'), run with
qemu's execution log (-d in_asm,exec,nochain: each block as translated,
and each execution of a block), and the instructions of every block run
between its two markers summed. Counts, not times: qemu's speed says
nothing of a real core's.

    clang++-19 --target=riscv64-linux-gnu -std=c++20 -O2 -ffp-contract=off -no-pie \
        -Isubrf -Ibench bench/qemu_counts_riscv64.cpp build/riscv64-rvv/libsubrf.a -o build/riscv64-rvv/qemu_counts_riscv64
    bench/qemu_counts_riscv64.py --qemu qemu-riscv64 --sysroot /usr/riscv64-linux-gnu \
        --nm riscv64-linux-gnu-nm --driver build/riscv64-rvv/qemu_counts_riscv64 --n 1024 \
        rv64 rv64,v=true,vlen=128 rv64,v=true,vlen=256 rv64,v=true,vlen=512 rv64,v=true,vlen=1024
"""
import argparse
import os
import re
import subprocess
import tempfile

BLOCK_START = re.compile(r"^0x([0-9a-f]+):\s")


def count_call(args, cpu, routine, input_set, markers):
    with tempfile.TemporaryDirectory() as work:
        log = os.path.join(work, "log")
        subprocess.run([args.qemu, "-L", args.sysroot, "-cpu", cpu, "-d", "in_asm,exec,nochain", "-D", log,
                        args.driver, routine, input_set, str(args.n)],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        sizes = {}  # instructions of the block at each address, as last translated
        block = None
        counting = False
        total = 0
        with open(log, encoding="utf-8", errors="replace") as f:
            for line in f:
                if line.startswith("IN:"):
                    block = None
                    continue
                start = BLOCK_START.match(line)
                if start:
                    if block is None:
                        block = int(start.group(1), 16)
                        sizes[block] = 0
                    sizes[block] += 1
                    continue
                if line.startswith("Trace"):
                    block = None
                    pc = int(line.split("[")[1].split("/")[1], 16)
                    if pc == markers[0]:
                        counting = True
                    elif pc == markers[1]:
                        counting = False
                    elif counting:
                        total += sizes[pc]
    return total / args.n


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--qemu", required=True)
    parser.add_argument("--sysroot", required=True)
    parser.add_argument("--nm", required=True)
    parser.add_argument("--driver", required=True)
    parser.add_argument("--n", type=int, default=1024)
    parser.add_argument("cpus", nargs="+")
    args = parser.parse_args()
    symbols = {}
    for line in subprocess.run([args.nm, args.driver], capture_output=True, text=True, check=True).stdout.splitlines():
        fields = line.split()
        if len(fields) == 3:
            symbols[fields[2]] = int(fields[0], 16)
    markers = (symbols["subrf_count_from"], symbols["subrf_count_to"])
    for cpu in args.cpus:
        for routine, sets in (("redupif", "U"), ("ctansf", "PUW"), ("cchshf", "PUW")):
            counts = [f"{s} {count_call(args, cpu, routine, s, markers):.1f}" for s in sets]
            print(f"{cpu} {routine}: {', '.join(counts)}", flush=True)


if __name__ == "__main__":
    main()
