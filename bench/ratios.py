#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs the benchmark and prints its tables of ratios, each from medians
of the same run (below 1: the first is faster). With --filter, only the
tables whose benchmarks ran are printed.

1. '^vector/': the array entry points against what a user with arrays
   already has, per element, for the sets P (near the poles), U (uniform)
   and W (a wide mix): for each alternative (the library's array paths and
   its scalar loop, libmvec, SLEEF where the build found it, glibc's scalar
   loop), ns per element over 1M fresh inputs and over 4096 inputs
   reshuffled before every call, its largest error in ulps against MPFR,
   and the library's AVX2 and AVX-512 arrays over it (fresh inputs); then
   the goals' ratios: AVX2 array over libmvec's AVX2, AVX-512 array over
   AVX2 array.
2. '^array/': the array entry points on each path over the loop of the
   scalar routine and over the loop of a user's alternative, 4096 inputs
   repeated, with the share of idle lanes in _ctansf's blocks.
3. '^(throughput|latency)/': each scalar routine over its baseline, per
   call; and _ctansf called from C++ with a std::complex<float> over the
   same loop in C with a float _Complex (ctansf_cxx ÷ ctansf_c).

The first line names what the ratios depend on: the CPU's model name,
vendor, family, model and stepping, the compiler and the C library with
their versions, the exponential's path, and what the build left out.

    bench/ratios.py [path/to/subrf_bench] [--repetitions N] [--filter REGEX]
"""
import argparse
import json
import platform
import subprocess
import sys
import tempfile
from pathlib import Path

try:
    from tqdm import tqdm  # Debian: python3-tqdm; without it, no progress bar
except ImportError:
    tqdm = None

BASELINES = {
    "redupif": ["remainderf", "nearbyint_double"],
    "ctansf": ["cos_cosh_double"],
    # The C++ overload, std::complex<float>, over a C caller's float _Complex.
    "ctansf_cxx": ["ctansf_c"],
    "cchshf": ["coshf+sinhf", "bare_formula"],
    "expf": ["libm_expf"],
    "coshf": ["libm_coshf"],
    "sinhf": ["libm_sinhf"],
    # The same on the path without fused multiply-adds, where the CPU has
    # them and the plain names take the fused path.
    "expf_separate": ["libm_expf"],
    "coshf_separate": ["libm_coshf"],
    "sinhf_separate": ["libm_sinhf"],
}


# What a user would loop over instead of each array entry point.
ARRAY_ALTERNATIVES = {"redupif": "remainderf", "ctansf": "cos_cosh_double", "cchshf": "coshf+sinhf"}
PATH_ORDER = ["scalar", "sse2", "avx2", "avx512", "neon"]


def cpu_identity():
    """The CPU's model name, vendor, family, model and stepping, as the
    first processor in /proc/cpuinfo gives them."""
    fields = {}
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if not line.strip():
                    break
                key, _, value = line.partition(":")
                fields[key.strip()] = value.strip()
    except OSError:
        pass
    name = fields.get("model name") or platform.processor() or "unknown processor"
    if "vendor_id" not in fields:
        return name
    return (f"{name} ({fields['vendor_id']} family {fields.get('cpu family', '?')} "
            f"model {fields.get('model', '?')} stepping {fields.get('stepping', '?')})")


def machine(context):
    return (f"{cpu_identity()}, {context.get('num_cpus', '?')} CPUs, {platform.system()} {platform.machine()}; "
            f"{context.get('compiler', 'unknown compiler')}, {context.get('c_library', 'unknown C library')}; "
            f"the exponential's path: {context.get('exp_path', 'unknown')}"
            + (f"; left out: {context['left_out']}" if context.get("left_out") else ""))


REPOSITORY = Path(__file__).resolve().parent.parent


def run_benchmark(binary, repetitions, out, name_filter):
    """Runs the benchmark, writing its JSON report to out; on a terminal,
    shows a bar of the benchmarks done on standard error."""
    command = [binary, f"--benchmark_repetitions={repetitions}",
               "--benchmark_report_aggregates_only=true", f"--benchmark_out={out}",
               "--benchmark_out_format=json", "--benchmark_format=console",
               # Let the clock settle before the first measurement, and
               # interleave the repetitions of all benchmarks so that a slow
               # spell of the machine falls on routine and baseline alike.
               "--benchmark_min_warmup_time=0.2", "--benchmark_enable_random_interleaving=true",
               "--benchmark_min_time=0.1", f"--benchmark_filter={name_filter}"]
    bar = None
    if tqdm is not None and sys.stderr.isatty():
        listed = subprocess.run([binary, "--benchmark_list_tests", f"--benchmark_filter={name_filter}"],
                                capture_output=True, text=True, check=True)
        bar = tqdm(total=len(listed.stdout.split()), desc="benchmarks", unit="benchmark",
                   file=sys.stderr, leave=False)
    with subprocess.Popen(command, stdout=subprocess.PIPE, text=True) as run:
        # Each benchmark prints its aggregates once its repetitions are
        # done: one median a benchmark.
        for line in run.stdout:
            if bar is not None and line.startswith(("throughput/", "latency/", "array/", "vector/")) \
                    and line.split()[0].endswith("_median"):
                bar.update(1)
    if bar is not None:
        bar.close()
    if run.returncode != 0:
        sys.exit(f"ratios.py: {binary} failed with status {run.returncode}")


def print_arrays(arrays):
    """One row per routine, input set and vector path: ns per element, and
    the ratios to the scalar loop and to the alternative's loop."""
    print()
    print("| routine | inputs | path | ns/element | ÷ scalar loop | ÷ alternative | idle lanes |")
    print("|---|---|---|---:|---:|---:|---:|")
    per_element = 1.0 / 4096
    routines = list(ARRAY_ALTERNATIVES)
    rows = {}
    for name, b in arrays.items():
        _, routine, path, inputs = name.split("/", 3)
        rows.setdefault((routines.index(routine), routine, inputs), {})[path] = b
    for (_, routine, inputs), paths in sorted(rows.items()):
        scalar = paths.get("scalar")
        alternative = paths.get(ARRAY_ALTERNATIVES[routine])
        for path in PATH_ORDER:
            b = paths.get(path)
            if b is None or b.get("error_occurred"):
                continue
            t = b["real_time"]
            over_scalar = f"{t / scalar['real_time']:.3f}" if scalar else ""
            over_alternative = f"{t / alternative['real_time']:.3f}" if alternative else ""
            idle = f"{b['idle_lanes']:.2f}" if "idle_lanes" in b else ""
            print(f"| `_{routine}` | {inputs} | {path} | {t * per_element:.2f} | {over_scalar} | "
                  f"{over_alternative} | {idle} |")
        if alternative:
            print(f"| `_{routine}` | {inputs} | {ARRAY_ALTERNATIVES[routine]} loop | "
                  f"{alternative['real_time'] * per_element:.2f} | | 1 | |")


VECTOR_SETS = {"P": "near the poles", "U": "uniform", "W": "wide mix"}


def print_vectors(vectors):
    """Per routine and set: a row per alternative, and the goals' ratios."""
    rows = {}
    for name, b in vectors.items():
        _, routine, alternative, inputs, mode = name.split("/")
        rows.setdefault((routine, inputs), {}).setdefault(alternative, {})[mode] = b
    goals = []
    for routine in ("ctansf", "cchshf"):
        for inputs in VECTOR_SETS:
            alternatives = rows.get((routine, inputs))
            if not alternatives:
                continue
            ours = {path: alternatives.get(path, {}).get("fresh") for path in ("avx2", "avx512")}
            print()
            print(f"`_{routine}`, set {inputs} ({VECTOR_SETS[inputs]}), ns per element")
            print()
            print("| alternative | fresh | reshuffled | max ulps | avx2 array ÷ it | avx512 array ÷ it |")
            print("|---|---:|---:|---:|---:|---:|")
            order = PATH_ORDER + ["scalar_loop"]
            for alternative in sorted(alternatives, key=lambda a: (order.index(a) if a in order else len(order), a)):
                modes = alternatives[alternative]
                fresh, reshuffled = modes.get("fresh"), modes.get("reshuffled")
                cells = [f"{m['real_time'] / 4096:.2f}" if m else "" for m in (fresh, reshuffled)]
                ulps = (fresh or reshuffled or {}).get("max_ulps")
                ratios = [f"{o['real_time'] / fresh['real_time']:.2f}" if o and fresh else "" for o in ours.values()]
                print(f"| {alternative} | {cells[0]} | {cells[1]} | {'' if ulps is None else f'{ulps:.3g}'} | "
                      f"{ratios[0]} | {ratios[1]} |")
            mvec = alternatives.get("libmvec_avx2", {}).get("fresh")
            if ours["avx2"] and mvec:
                goals.append((f"`_{routine}` avx2 array ÷ libmvec_avx2", inputs,
                              ours["avx2"]["real_time"] / mvec["real_time"]))
            if ours["avx2"] and ours["avx512"]:
                goals.append((f"`_{routine}` avx512 array ÷ avx2 array", inputs,
                              ours["avx512"]["real_time"] / ours["avx2"]["real_time"]))
    if goals:
        print()
        print("| ratio, fresh inputs | set | value |")
        print("|---|---|---:|")
        for what, inputs, value in goals:
            print(f"| {what} | {inputs} | {value:.2f} |")


def main():
    # The whole description, tables and all, without the usage line that
    # argparse prints itself.
    description = __doc__[:__doc__.rindex("\n\n    bench/ratios.py")]
    parser = argparse.ArgumentParser(description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary", nargs="?", default=str(REPOSITORY / "build/bench/bench/subrf_bench"),
                        help="the benchmark program (default: the bench preset's, in this repository)")
    parser.add_argument("--repetitions", type=int, default=15,
                        help="repetitions of each benchmark; the median is taken (at least 3)")
    parser.add_argument("--filter", default=".",
                        help="the benchmarks to run, as the benchmark's own --benchmark_filter (default: all)")
    args = parser.parse_args()
    if args.repetitions < 3:
        parser.error("--repetitions must be at least 3: a median of fewer is no median")
    if not Path(args.binary).is_file():
        parser.error(f"no benchmark program at {args.binary}: build it with 'cmake --workflow --preset bench'")
    with tempfile.TemporaryDirectory() as work:
        out = Path(work) / "report.json"
        run_benchmark(args.binary, args.repetitions, out, args.filter)
        report = json.loads(out.read_text())
    medians = [b for b in report["benchmarks"] if b.get("aggregate_name") == "median"]
    median = {b["run_name"]: b["real_time"] for b in medians if not b["run_name"].startswith("array/")}
    median = {name: t for name, t in median.items() if not name.startswith("vector/")}
    arrays = {b["run_name"]: b for b in medians if b["run_name"].startswith("array/")}
    vectors = {b["run_name"]: b for b in medians if b["run_name"].startswith("vector/")}

    print(f"Measured on: {machine(report['context'])}; median of {args.repetitions} repetitions")
    # Interleaving shuffles the report: list routine by routine, range by
    # range, throughput before latency.
    order = list(BASELINES)

    def key(name):
        kind, routine, rng = name.split("/", 2)
        return (order.index(routine) if routine in order else len(order), rng, kind != "throughput")

    if vectors:
        print_vectors(vectors)
    if arrays:
        print_arrays(arrays)
    if not median:
        return 0
    print()
    print("| loop | routine | range | baseline | routine ns/call | baseline ns/call | routine ÷ baseline |")
    print("|---|---|---|---|---:|---:|---:|")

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
