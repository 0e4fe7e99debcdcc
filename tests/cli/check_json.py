#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs `subrf check --json` and `subrf check` with the same options, and
checks that the JSON document parses and says what the text says: the
version, every case's count and verdict per routine, each sweep's digest,
each array path's line, and the verdict.

    check_json.py TOOL [CHECK OPTIONS...]
"""
import json
import re
import subprocess
import sys


def main():
    tool, options = sys.argv[1], sys.argv[2:]
    text = subprocess.run([tool, "check", *options], capture_output=True, text=True)
    as_json = subprocess.run([tool, "check", "--json", *options], capture_output=True, text=True)
    assert as_json.returncode == text.returncode, (as_json.returncode, text.returncode)
    report = json.loads(as_json.stdout)
    version = subprocess.run([tool, "--version"], capture_output=True, text=True, check=True)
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
            continue
        assert sweep["digest"][2:] in text.stdout, sweep
        assert sweep["pass"] == (sweep["digest"] == sweep["expected_digest"])
    paths = [f for f in report["findings"] if f["kind"] == "array_path"]
    assert paths and paths[0]["path"] == "scalar", paths
    assert sum(p["chosen"] for p in paths) == 1, paths
    for path in paths:
        name = re.escape(path["path"])
        if not path["runs"]:
            assert re.search(rf"^  skipped  array path {name}\b.*: this CPU does not run it$", text.stdout, re.M), path
            continue
        line = re.search(rf"^  (ok|FAIL) +array path {name}\b[^:]*: (\d+) of (\d+) cases match(.*)$", text.stdout, re.M)
        assert line, path["path"]
        assert (int(line[2]), int(line[3])) == (path["cases_matched"], path["cases"]), line[0]
        assert (line[1] == "ok") == path["pass"], line[0]
        assert ("the one this CPU takes" in line[0]) == path["chosen"], line[0]
        for sweep in path["sweeps"]:
            assert sweep["skipped"] or sweep["digest"][2:] in line[4], (sweep, line[0])
            assert sweep["skipped"] or sweep["pass"] == (sweep["digest"] == sweep["expected_digest"])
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
    verdict = re.search(r"^verdict: (PASS|FAIL)", text.stdout, re.M)
    assert verdict and verdict[1] == report["verdict"], report["verdict"]
    assert (report["verdict"] == "PASS") == all(f["pass"] for f in report["findings"])
    print(f"{len(cases)} cases, {len(sweeps)} sweeps, {len(paths)} array paths and {len(variants)} vector variants agree; "
          f"verdict {report['verdict']}")


if __name__ == "__main__":
    main()
