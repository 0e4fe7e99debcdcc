#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the accuracy pictures from the accuracy report's data.

    plot_accuracy.py --report PATH/subrf_accuracy [--out DIR] [--grid N] [--points N]
                     [--bounds accuracy/bounds.tsv]

Writes denominator_map.png (the tangent's denominator around a pole: the
series, the direct float sum, and the series with the stopping test on the
second term itself), cchshf_error.png (the pair's error against x) and
ctansf_bands.png (the largest error the search found in each band of |b|,
and the bound the error analysis proves there, from the bounds file).
"""
import argparse
import csv
import io
import math
import os
import subprocess
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.colors import LogNorm  # noqa: E402

FLOOR = 0.01    # errors below this many ulps are drawn as this
CEILING = 1e7   # and above it (infinite or wrong-signed results) as this


def report(binary, *args):
    out = subprocess.run([binary, *map(str, args)], check=True, capture_output=True, text=True)
    return list(csv.DictReader(io.StringIO(out.stdout)))


def clamp(value):
    v = float(value)
    if math.isnan(v) or v > CEILING:
        return CEILING
    return max(v, FLOOR)


def denominator_map(binary, grid, out_dir):
    rows = report(binary, "map", grid)
    a_values = sorted({float(r["a"]) for r in rows})
    b_values = sorted({float(r["b"]) for r in rows})
    extent = [a_values[0], a_values[-1], b_values[0], b_values[-1]]
    panels = [
        ("series_ulps", "_ctansf"),
        ("direct_ulps", "cosf(2a) + coshf(2b)"),
        ("unmended_ulps", "series, stopping on the second term itself"),
    ]
    fig, axes = plt.subplots(1, 3, figsize=(16, 5.2), constrained_layout=True)
    norm = LogNorm(vmin=FLOOR, vmax=CEILING)
    for ax, (column, title) in zip(axes, panels):
        # Rows come a-fastest, b-slowest: one image row per b.
        image = [[clamp(rows[j * grid + i][column]) for i in range(grid)] for j in range(grid)]
        worst = max(max(row) for row in image)
        shown = ax.imshow(image, origin="lower", extent=extent, aspect="auto", norm=norm,
                          cmap="viridis", interpolation="nearest")
        ax.set_title(f"{title}\nlargest {'unbounded' if worst >= CEILING else f'{worst:.1f} ulps'}")
        ax.set_xlabel("a (real part)")
        ax.axvline(math.pi / 2, color="white", lw=0.5, ls=":")
    axes[0].set_ylabel("b (imaginary part)")
    fig.colorbar(shown, ax=axes, label="error in ulps")
    fig.suptitle("The complex tangent's denominator around its pole at pi/2")
    path = os.path.join(out_dir, "denominator_map.png")
    fig.savefig(path, dpi=90)
    plt.close(fig)
    return path


def pair_curve(binary, points, out_dir):
    rows = report(binary, "pair", points)
    mark = {r["name"]: float(r["value"]) for r in report(binary, "landmarks")}
    whole = rows[:points]
    window = rows[points:]
    fig, (left, right) = plt.subplots(1, 2, figsize=(14, 4.6), constrained_layout=True)
    for ax, part, title in ((left, whole, "-90 <= x <= 90"),
                            (right, window, "the overflow window, 88.72 < x < 89.5")):
        xs = [float(r["x"]) for r in part]
        ax.plot(xs, [clamp(r["cosh_ulps"]) for r in part], ".", ms=2, label="cosh")
        ax.plot(xs, [clamp(r["sinh_ulps"]) for r in part], ".", ms=2, label="sinh")
        ax.set_yscale("log")
        ax.set_ylim(FLOOR, 100)
        ax.set_xlabel("x")
        ax.set_title(title)
        ax.axvspan(mark["first_overflowing_exp"], mark["last_finite_cosh"], color="orange", alpha=0.25,
                   label="expf overflows, cosh does not")
        if ax is left:
            ax.axvspan(-mark["last_finite_cosh"], mark["subnormal_exp_below"], color="grey", alpha=0.25,
                       label="subnormal expf")
        ax.set_xlim(min(xs), max(xs))
    right.axvline(mark["first_infinite_cosh"], color="red", lw=0.8,
                  label="cosh reaches 2^128: +inf from here")
    right.legend(loc="upper left", markerscale=4)
    left.set_ylabel("error in ulps")
    left.legend(loc="upper center", markerscale=4)
    fig.suptitle("_cchshf against cosh x and sinh x")
    path = os.path.join(out_dir, "cchshf_error.png")
    fig.savefig(path, dpi=90)
    plt.close(fig)
    return path


def read_bounds(path):
    with open(path, newline="") as f:
        lines = [line for line in f if not line.startswith("#")]
    return list(csv.DictReader(lines, delimiter="\t"))


def search_bands(bounds, out_dir):
    rows = [r for r in read_bounds(bounds) if r["routine"] == "_ctansf" and r["b_hi"] != "-"]
    fig, ax = plt.subplots(figsize=(9, 4.8), constrained_layout=True)

    def steps(band, column):
        # A band's figure, drawn as a step over the band.
        xs, ys = [], []
        for r in band:
            xs += [float(r["b_lo"]), float(r["b_hi"])]
            ys += [float(r[column])] * 2
        return xs, ys

    # The proven bound is the same for both multiples: the analysis depends
    # on the reduced x and on b alone.
    odd = [r for r in rows if r["region"].startswith("odd")]
    if all(r["proven_ulps"] != "-" for r in rows):
        ax.plot(*steps(odd, "proven_ulps"), "-", color="black", lw=1.8, label="proven bound (either multiple)")
    for parity, style in (("odd", "o-"), ("even", "s-")):
        band = [r for r in rows if r["region"].startswith(parity)]
        against = "cos 2a + cosh 2b" if parity == "odd" else "cosh 2b - cos 2a"
        ax.plot(*steps(band, "bound_ulps"), style[1:], label=f"found, {parity} multiple ({against})", lw=1.5)
        ax.plot([(float(r["b_lo"]) + float(r["b_hi"])) / 2 for r in band],
                [float(r["bound_ulps"]) for r in band], style[0], ms=3, color=ax.lines[-1].get_color())
    ax.set_yscale("log")
    ax.set_xlabel("|b| (imaginary part)")
    ax.set_ylabel("error, ulps")
    ax.set_xlim(0, 7)
    ax.axvline(float(rows[-1]["b_hi"]), color="red", lw=0.8, label="+inf from |b| = 6.79609442")
    ax.grid(True, which="both", alpha=0.3)
    ax.legend(loc="upper left", fontsize=8)
    ax.set_title("_ctansf, band by band, |2a| <= 2^24: the proven bound above the worst error found")
    path = os.path.join(out_dir, "ctansf_bands.png")
    fig.savefig(path, dpi=90)
    plt.close(fig)
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--report", required=True, help="the subrf_accuracy program")
    parser.add_argument("--out", default="docs/images", help="folder for the PNG files")
    parser.add_argument("--grid", type=int, default=400, help="map points along each axis")
    parser.add_argument("--points", type=int, default=20000, help="points of each pair curve")
    parser.add_argument("--bounds", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "bounds.tsv"),
                        help="the bounds file the search wrote")
    args = parser.parse_args()
    if args.grid < 2 or args.points < 2:
        parser.error("--grid and --points take at least 2")
    os.makedirs(args.out, exist_ok=True)
    for path in (denominator_map(args.report, args.grid, args.out),
                 pair_curve(args.report, args.points, args.out),
                 search_bands(args.bounds, args.out)):
        print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
