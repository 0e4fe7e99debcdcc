#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs `subrf check --json` and `subrf check` with the same options, and
checks that the JSON document parses and says what the text says: the
version, every case's count and verdict per routine, each sweep's digest,
each array path's line, the list of what was skipped and the verdict; and
that the page describing the document names every key and kind in it.

    check_json.py [--emulator 'CMD ARGS'] --doc docs/tool.md TOOL [CHECK OPTIONS...]

--emulator runs the tool under CMD (qemu-x86_64 -cpu Nehalem). What this
CPU must skip is the verdict test's (check_verdict.cmake): the JSON is
held to the text here.
"""
import argparse
import json
import re
import shlex
import subprocess


def pair_lanes(path, exponential):
    """The pair's lanes that path runs with the exponential on that form."""
    if path in ("avx2", "avx512"):
        return f"{path} lanes on {exponential}"
    if path.startswith("sve"):
        return "sve lanes on fused multiply-adds"
    return {"sse2": "sse2 lanes", "neon": "neon lanes on fused multiply-adds"}[path]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--emulator", default="")
    parser.add_argument("--doc", required=True)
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
    # The entry points take the widest path that runs, NEON over SVE at
    # NEON's own width.
    taken = [p["path"] for p in paths if p["runs"] and p["path"] != "sve128"]
    assert [p["path"] for p in paths if p["chosen"]] == [taken[-1]], paths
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
            # Each sweep of the pair ran the lanes of the form it names: on
            # AVX2 and AVX-512 the exponential's, on NEON always the fused.
            if sweep["routine"] == "cchshf" and sweep["lanes"] is not None:
                assert sweep["lanes"] == pair_lanes(path["path"], sweep["path"]), (path["path"], sweep)
                assert f"[exponential on {sweep['path']}; {sweep['lanes']}]" in line[4], line[0]
            elif sweep["routine"] == "cchshf":
                # Only a shared library keeps its choice of lanes to itself.
                assert report["paths_checked"] == ["the shared library's own choice"], sweep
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
    # The verdict: a full pass, a pass of what could run, or a failure, and
    # the skipped list names, kind by kind, what the text's verdict names.
    verdict = re.search(r"^verdict: (PASS|FAIL)(.*)$", text.stdout, re.M)
    assert verdict, text.stdout
    full_pass = verdict[0] == "verdict: PASS, this build gives the specified bits"
    want = "FAIL" if verdict[1] == "FAIL" else "PASS" if full_pass else "PARTIAL_PASS"
    assert report["verdict"] == want, (report["verdict"], verdict[0])
    assert (report["verdict"] != "FAIL") == all(f["pass"] is not False for f in report["findings"])
    skipped = report["skipped"]
    if report["verdict"] != "FAIL":
        assert (report["verdict"] == "PASS") == (not skipped), skipped
    skipped_paths = [p["path"] for p in paths if p["skipped"]]
    skipped_variants = [v["variant"] for v in variants if not v["runs"]]
    skipped_sweeps = list(dict.fromkeys(s["routine"] for s in sweeps if s["skipped"]))
    assert skipped == [
        *({"kind": "array_path", "name": p, "why": "this CPU does not run it"} for p in skipped_paths),
        *({"kind": "vector_variant", "name": v, "why": "this CPU does not run it"} for v in skipped_variants),
        *({"kind": "exponential_path", "name": p, "why": "this CPU does not have them"} for p in report["paths_not_run"]),
        *({"kind": "sweep", "name": r, "why": "its results follow the platform"} for r in skipped_sweeps),
    ], skipped
    if report["verdict"] == "PARTIAL_PASS":
        named = re.fullmatch(r" for what was checked; skipped: (.*)", verdict[2])
        assert named, verdict[0]
        words = {"array_path": "{}", "vector_variant": "{}", "exponential_path": "the exponential on {}", "sweep": "the {} sweep"}
        for part in skipped:
            name = words[part["kind"]].format(part["name"])
            assert re.search(rf"(^|, | and |; ){re.escape(name)}\b", named[1]), (name, verdict[0])
    # Every key of the document and every kind of finding is on the page.
    page = open(args.doc, encoding="utf-8").read()
    documented = set(re.findall(r'`"?([A-Za-z_]+)"?`', page))
    keys = set()

    def collect(value):
        if isinstance(value, dict):
            keys.update(value)
            for v in value.values():
                collect(v)
        elif isinstance(value, list):
            for v in value:
                collect(v)
    collect(report)
    kinds = {f["kind"] for f in report["findings"]} | {s["kind"] for s in skipped}
    undocumented = (keys | kinds | {report["verdict"]}) - documented
    assert not undocumented, sorted(undocumented)
    print(f"{len(cases)} cases, {len(sweeps)} sweeps, {len(paths)} array paths and {len(variants)} vector variants "
          f"agree; skipped: {[p['name'] for p in skipped]}; {verdict[0]}")


if __name__ == "__main__":
    main()
