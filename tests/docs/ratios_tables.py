#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""bench/ratios.py prints the tables its --help and docs/speed.md say it
does: the arrays' table first where the run takes array benchmarks, the
routines' ratios where it takes those, and with --filter '^array/' the
arrays' table alone. A stand-in for the benchmark program writes the
report of the benchmarks the filter selects.

    ratios_tables.py bench/ratios.py WORK_DIR
"""
import re
import subprocess
import sys
from pathlib import Path

STAND_IN = r'''#!/usr/bin/env python3
import json, re, sys
names = ["throughput/redupif/abs<=100", "throughput/remainderf/abs<=100",
         "array/redupif/scalar/wide", "array/redupif/sse2/wide", "array/redupif/remainderf/wide"]
args = dict(a[2:].split("=", 1) for a in sys.argv[1:] if "=" in a)
chosen = [n for n in names if re.search(args.get("benchmark_filter", "."), n)]
if "--benchmark_list_tests" in sys.argv:
    print("\n".join(chosen))
    sys.exit(0)
report = {"context": {}, "benchmarks": [
    {"run_name": n, "aggregate_name": "median", "real_time": 4096.0 * (i + 1)} for i, n in enumerate(chosen)]}
open(args["benchmark_out"], "w").write(json.dumps(report))
'''

ARRAYS = "| routine | inputs | path |"
ROUTINES = "| loop | routine | range |"


def tables(ratios, stand_in, *options):
    out = subprocess.run([sys.executable, ratios, str(stand_in), "--repetitions", "3", *options],
                         capture_output=True, text=True, check=True).stdout
    return [line for line in out.splitlines() if line.startswith((ARRAYS, ROUTINES))]


def main():
    ratios, work = sys.argv[1], Path(sys.argv[2])
    work.mkdir(parents=True, exist_ok=True)
    stand_in = work / "subrf_bench"
    stand_in.write_text(STAND_IN)
    stand_in.chmod(0o755)
    faults = []
    for options, want in (((), [ARRAYS, ROUTINES]),
                          (("--filter", "^array/"), [ARRAYS]),
                          (("--filter", "^throughput/"), [ROUTINES])):
        got = [next(h for h in (ARRAYS, ROUTINES) if line.startswith(h)) for line in tables(ratios, stand_in, *options)]
        if got != want:
            faults.append(f"ratios.py {' '.join(options) or '(all)'}: tables {got}, want {want}")
    helped = subprocess.run([sys.executable, ratios, "--help"], capture_output=True, text=True, check=True).stdout
    if not re.search(r"--filter\s+'\^array/'\s+gives\s+the\s+arrays'\s+table\s+alone", helped):
        faults.append("ratios.py --help does not say that --filter '^array/' prints the arrays' table alone")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
