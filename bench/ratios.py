#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs the benchmark and prints a table of ratios: each routine's median
time over its baseline's median time, from the same run. Below 1 means the
routine is faster.

    bench/ratios.py [path/to/subrf_bench] [--repetitions N]
"""
import argparse
import json
import platform
import subprocess
import sys

BASELINES = {
    "redupif": ["remainderf", "nearbyint_double"],
    "ctansf": ["cos_cosh_double"],
    "cchshf": ["coshf+sinhf", "bare_formula"],
    "expf": ["libm_expf"],
    "coshf": ["libm_coshf"],
    "sinhf": ["libm_sinhf"],
}


def machine(context):
    model = platform.processor() or "unknown processor"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return f"{model}, {context.get('num_cpus', '?')} CPUs, {platform.system()} {platform.machine()}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary", nargs="?", default="build/bench/bench/subrf_bench")
    parser.add_argument("--repetitions", type=int, default=15)
    args = parser.parse_args()
    run = subprocess.run(
        [args.binary, f"--benchmark_repetitions={args.repetitions}",
         "--benchmark_report_aggregates_only=true", "--benchmark_format=json",
         # Let the clock settle before the first measurement, and interleave
         # the repetitions of all benchmarks so that a slow spell of the
         # machine falls on routine and baseline alike.
         "--benchmark_min_warmup_time=0.2", "--benchmark_enable_random_interleaving=true",
         "--benchmark_min_time=0.1"],
        check=True, capture_output=True, text=True)
    report = json.loads(run.stdout)
    median = {b["run_name"]: b["real_time"] for b in report["benchmarks"]
              if b.get("aggregate_name") == "median"}

    print(f"Measured on: {machine(report['context'])}; median of {args.repetitions} repetitions")
    print()
    print("| loop | routine | range | baseline | routine ns/call | baseline ns/call | routine ÷ baseline |")
    print("|---|---|---|---|---:|---:|---:|")
    # Interleaving shuffles the report: list routine by routine, range by
    # range, throughput before latency.
    order = list(BASELINES)

    def key(name):
        kind, routine, rng = name.split("/", 2)
        return (order.index(routine) if routine in order else len(order), rng, kind != "throughput")

    for name in sorted(median, key=key):
        t = median[name]
        kind, routine, rng = name.split("/", 2)
        for base in BASELINES.get(routine, []):
            b = median.get(f"{kind}/{base}/{rng}")
            if b is None:
                continue
            per_call = 1.0 / 4096
            print(f"| {kind} | `_{routine}` | {rng} | {base} | {t * per_call:.2f} | "
                  f"{b * per_call:.2f} | {t / b:.2f} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
