#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""'subrf check' on a terminal: its cases' findings come before the sweeps'
progress bars on standard error, the bars are wiped before the sweeps'
lines; off a terminal, standard error stays empty.

    progress.py path/to/subrf
"""
import os
import pty
import subprocess
import sys

ARGS = ["check", "--stride", "997", "--threads", "2"]


def on_a_terminal(tool):
    """Runs the check with standard output and error on one terminal, and
    returns all it wrote there, in the order written."""
    leader, follower = pty.openpty()
    with subprocess.Popen([tool, *ARGS], stdout=follower, stderr=follower, stdin=subprocess.DEVNULL) as run:
        os.close(follower)
        chunks = []
        while True:
            try:
                chunk = os.read(leader, 65536)
            except OSError:  # the terminal closes with the program
                break
            if not chunk:
                break
            chunks.append(chunk)
    os.close(leader)
    if run.returncode != 0:
        sys.exit(f"check on a terminal: exit {run.returncode}")
    return b"".join(chunks).decode()


def main():
    tool = sys.argv[1]
    text = on_a_terminal(tool)
    cases = text.rfind("cchshf cases:")
    bar = text.find("redupif [")
    sweep = text.find("redupif sweep")
    if cases < 0 or bar < 0 or sweep < 0:
        sys.exit(f"on a terminal, want the cases, a bar and the sweep's line; got:\n{text!r}")
    if not cases < bar < sweep:
        sys.exit(f"want the cases' findings, then the bar, then the sweep's line; got:\n{text!r}")
    if "%" in text[text.find("\n", sweep):]:
        sys.exit(f"a bar after the sweeps' lines:\n{text!r}")
    off = subprocess.run([tool, *ARGS], capture_output=True, text=True)
    if off.returncode != 0 or off.stderr != "" or "verdict: PASS" not in off.stdout:
        sys.exit(f"off a terminal: exit {off.returncode}, standard error {off.stderr!r}")
    print("the cases before the bars, the bars on a terminal only")


if __name__ == "__main__":
    main()
