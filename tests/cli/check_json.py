#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs `subrf check --json` and `subrf check` with the same options, and
checks that the JSON document parses and says what the text says: the
version, every case's count and verdict per routine, each sweep's digest,
each array path's line, and the verdict, which names what was skipped.

    check_json.py [--emulator 'CMD ARGS'] [--skipped PATH,...] TOOL [CHECK OPTIONS...]

--emulator runs the tool under CMD (qemu-x86_64 -cpu Nehalem); --skipped
names the array paths that must be skipped there, and no others (by
default, whichever this CPU does not run).
"""
import argparse
import json
import re
import shlex
import subprocess


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--emulator", default="")
    parser.add_argument("--skipped")
    parser.add_argument("tool")
    parser.add_argument("options", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    tool, options = [*shlex.split(args.emulator), args.tool], args.options
    text = subprocess.run([*tool, "check", *options], capture_output=True, text=True)
    as_json = subprocess.run([*tool, "check", "--json", *options], capture_output=True, text=True)
    assert as_json.returncode == text.returncode, (as_json.returncode, text.returncode)
    report = json.loads(as_json.stdout)
    version = subprocess.run([*tool, "--version"], capture_output=True, text=True, check=True)
    assert "subrf " + report["version"] == version.stdout.strip(), report["version"]
    assert report["platform"]["flt_eval_method"] == 0
    assert report["platform"]["compiler"] and report["platform"]["target"]

    cases = [f for f in report["findings"] if f["kind"] == "case"]
    sweeps = [f for f in report["findings"] if f["kind"] == "sweep"]
    for routine in ("redupif", "ctansf", "cchshf"):
        mine = [f for f in cases if f["routine"] == routine]
        matched = sum(f["pass"] for f in mine)
        line = re.search(rf"^  (ok|FAIL) +{routine} cases: (\d+) of (\d+) match$", text.stdout, re.M)
        assert line, routine
        assert (int(line[2]), int(line[3])) == (matched, len(mine)), (routine, line[0])
        assert (line[1] == "ok") == (matched == len(mine))
        for f in mine:
            assert len(f["expected"]) == len(f["actual"]) == (2 if routine == "cchshf" else 1)
            assert len(f["input"]) == (2 if routine == "ctansf" else 1)
    for sweep in sweeps:
        if sweep["skipped"]:
            assert f"skipped  {sweep['routine']} sweep" in text.stdout
            assert sweep["pass"] is None, sweep
            continue
        assert sweep["digest"][2:] in text.stdout, sweep
        assert sweep["pass"] == (sweep["digest"] == sweep["expected_digest"])
    paths = [f for f in report["findings"] if f["kind"] == "array_path"]
    assert paths and paths[0]["path"] == "scalar", paths
    assert sum(p["chosen"] for p in paths) == 1, paths
    for path in paths:
        name = re.escape(path["path"])
        assert path["skipped"] == (not path["runs"]), path
        if not path["runs"]:
            # A path that did not run has not passed.
            assert path["pass"] is None and path["cases"] == 0, path
            assert re.search(rf"^  skipped  array path {name}\b.*: this CPU does not run it$", text.stdout, re.M), path
            continue
        line = re.search(rf"^  (ok|FAIL) +array path {name}\b[^:]*: (\d+) of (\d+) cases match(.*)$", text.stdout, re.M)
        assert line, path["path"]
        assert (int(line[2]), int(line[3])) == (path["cases_matched"], path["cases"]), line[0]
        assert (line[1] == "ok") == path["pass"], line[0]
        assert ("the one this CPU takes" in line[0]) == path["chosen"], line[0]
        for sweep in path["sweeps"]:
            assert sweep["skipped"] or sweep["digest"][2:] in line[4], (sweep, line[0])
            assert sweep["pass"] is None if sweep["skipped"] else sweep["pass"] == (sweep["digest"] == sweep["expected_digest"])
        for routine in path["scalar_loops"]:
            assert f"{routine} is the scalar routine's loop" in line[4], line[0]
    # The vector variants, by their symbols, as the paths.
    variants = [f for f in report["findings"] if f["kind"] == "vector_variant"]
    for variant in variants:
        name = re.escape(variant["variant"])
        if not variant["runs"]:
            assert re.search(rf"^  skipped  vector variant {name}\b.*: this CPU does not run it$", text.stdout, re.M), variant
            continue
        line = re.search(rf"^  (ok|FAIL) +vector variant {name} [^:]*: (\d+) of (\d+) cases match(.*)$", text.stdout, re.M)
        assert line, variant["variant"]
        assert (int(line[2]), int(line[3])) == (variant["cases_matched"], variant["cases"]), line[0]
        assert (line[1] == "ok") == variant["pass"], line[0]
        assert len(variant["sweeps"]) == 1, variant
        for sweep in variant["sweeps"]:
            assert sweep["skipped"] or sweep["digest"][2:] in line[4], (sweep, line[0])
    verdict = re.search(r"^verdict: (PASS|FAIL)(.*)$", text.stdout, re.M)
    assert verdict and verdict[1] == report["verdict"], report["verdict"]
    assert (report["verdict"] == "PASS") == all(f["pass"] is not False for f in report["findings"])
    skipped_paths = [p["path"] for p in paths if p["skipped"]]
    if args.skipped is not None:
        assert skipped_paths == [p for p in args.skipped.split(",") if p], (skipped_paths, args.skipped)
    skipped_sweeps = {s["routine"] for s in sweeps if s["skipped"]}
    skipped_variants = [v["variant"] for v in variants if not v["runs"]]
    if report["verdict"] == "PASS":
        # Everything ran, or the verdict names each part that did not.
        assert set(report["paths_not_run"]) <= set(report["paths_skipped"]), report["paths_not_run"]
        if not (skipped_paths or skipped_variants or skipped_sweeps or report["paths_not_run"]):
            assert verdict[2] == ", this build gives the specified bits", verdict[0]
        else:
            named = re.fullmatch(r" for what was checked; skipped: (.*)", verdict[2])
            assert named, verdict[0]
            for part in [*skipped_paths, *skipped_variants, *(f"the exponential on {p}" for p in report["paths_not_run"]),
                         *(f"the {r} sweep" for r in skipped_sweeps)]:
                assert re.search(rf"(^|, | and |; ){re.escape(part)}\b", named[1]), (part, verdict[0])
    print(f"{len(cases)} cases, {len(sweeps)} sweeps, {len(paths)} array paths and {len(variants)} vector variants "
          f"agree; skipped: {skipped_paths + skipped_variants}; {verdict[0]}")


if __name__ == "__main__":
    main()
