#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""'subrf_accuracy MODE --out FILE' stopped part-way leaves FILE as it was
and, once a run has written FILE again, nothing beside it.

    accuracy_interrupted.py signals TOOL DIR
        SIGINT and SIGTERM in the middle of a long write: the process ends by
        the signal, and the file it was writing beside FILE is gone.
    accuracy_interrupted.py stale TOOL DIR [SOURCE_DIR]
        A run killed outright (SIGKILL) leaves FILE.partial-PID, which git
        ignores in SOURCE_DIR; the next run that writes FILE removes it and
        any other whose process has ended, and keeps a live run's.
"""
import os
import shutil
import signal
import subprocess
import sys
import time

# Generous for a loaded machine: the temporary appears in milliseconds.
PATIENCE = 60
OLD = "old\n"
# No process has this number: Linux gives out none above 2^22.
NO_SUCH_PROCESS = 2147483647


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def default_signals():
    # Whoever started the test may ignore SIGINT (a shell's background job),
    # and the tool leaves a signal ignored as it found it.
    for s in (signal.SIGINT, signal.SIGTERM):
        signal.signal(s, signal.SIG_DFL)


def fresh_folder(folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    target = os.path.join(folder, "table.md")
    with open(target, "w") as f:
        f.write(OLD)
    return target


def read(path):
    with open(path) as f:
        return f.read()


class LongWrite:
    """Every float on one thread, written to target: minutes of work."""

    def __init__(self, tool, target):
        self.process = subprocess.Popen([tool, "exhaustive", "1", "--out", target], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, preexec_fn=default_signals)
        self.temporary = f"{target}.partial-{self.process.pid}"
        deadline = time.monotonic() + PATIENCE
        while not os.path.exists(self.temporary):
            if self.process.poll() is not None:
                fail(f"the write ended ({self.process.returncode}) before its temporary "
                     f"{self.temporary} appeared: {self.process.stderr.read()!r}")
            if time.monotonic() > deadline:
                self.process.kill()
                fail(f"no temporary {self.temporary} after {PATIENCE} s")
            time.sleep(0.01)

    def stop(self, sig):
        self.process.send_signal(sig)
        try:
            status = self.process.wait(PATIENCE)
        except subprocess.TimeoutExpired:
            self.process.kill()
            fail(f"the write goes on {PATIENCE} s after signal {sig}")
        if status != -sig:
            fail(f"stopped by signal {sig}, the write exits {status}, not by the signal: "
                 f"{self.process.stderr.read()!r}")


def expect_files(folder, want, when):
    left = sorted(os.listdir(folder))
    if left != sorted(want):
        fail(f"{when}: the folder holds {left}, want {sorted(want)}")


def signals(tool, folder):
    for sig in (signal.SIGINT, signal.SIGTERM):
        target = fresh_folder(folder)
        LongWrite(tool, target).stop(sig)
        expect_files(folder, ["table.md"], f"after signal {sig}")
        if read(target) != OLD:
            fail(f"signal {sig} left the target as {read(target)!r}")
    print("SIGINT and SIGTERM: the target as it was, and nothing beside it")


def is_alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        pass
    return True


def ignored_by_git(source_dir, path):
    """True or False, or None where git or the work tree is not at hand."""
    if source_dir is None or shutil.which("git") is None:
        return None
    status = subprocess.run(["git", "-C", source_dir, "check-ignore", "-q", path]).returncode
    return None if status > 1 else status == 0


def stale(tool, folder, source_dir):
    target = fresh_folder(folder)
    killed = LongWrite(tool, target)
    killed.stop(signal.SIGKILL)
    left = os.path.basename(killed.temporary)
    expect_files(folder, ["table.md", left], "after SIGKILL, which no handler sees")
    in_tree = f"accuracy/bounds.tsv.partial-{killed.process.pid}"
    if ignored_by_git(source_dir, in_tree) is False:
        fail(f"git status would show {in_tree}")

    live = f"table.md.partial-{os.getpid()}"  # this test's: a live run's
    planted = [f"table.md.partial-{NO_SUCH_PROCESS}", live, f"other.md.partial-{NO_SUCH_PROCESS}"]
    for name in planted:
        open(os.path.join(folder, name), "w").close()
    done = subprocess.run([tool, "table", "--out", target], stderr=subprocess.PIPE, text=True)
    if done.returncode != 0 or done.stderr:
        fail(f"the next run exits {done.returncode}: {done.stderr!r}")
    kept = ["table.md", live, f"other.md.partial-{NO_SUCH_PROCESS}"]
    # A number given out again since the kill is a live process's.
    if is_alive(killed.process.pid):
        kept.append(left)
    expect_files(folder, kept, "after the next run")
    if read(target) == OLD:
        fail("the next run did not write the target")
    print("the temporaries of ended runs removed; a live run's and another file's kept")


def main():
    what, tool, folder = sys.argv[1:4]
    source_dir = sys.argv[4] if len(sys.argv) > 4 else None
    if what == "signals":
        signals(tool, folder)
    else:
        stale(tool, folder, source_dir)
    shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
