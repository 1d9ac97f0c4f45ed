#!/usr/bin/env python3
"""Many forms to a folder in one call (--output-dir) on POSIX systems.

    batch_output_test.py TRAVOLEN EXAMPLES-FOLDER BAD-FORMS-FOLDER SCRATCH

- Every -j writes the same files, byte for byte the expected copybooks.
- A form that fails between others that are written leaves its own file as
  it was, and no temporary file is left.
- Under strace: each record is renamed into place only after a sync that
  began after its last write to its temporary file has returned, and the folder is synced once, after the last
  rename. Exit status 77 (skipped) when strace cannot trace here.
"""
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

travolen = os.path.abspath(sys.argv[1])
examples, bad, scratch = (Path(a).resolve() for a in sys.argv[2:5])
expected = examples / "expected"
forms = ["customer-inquiry", "order-entry", "shipment-tracking", "stock-inquiry"]
failures = []


def fresh(name):
    folder = scratch / name
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    return folder


def temporaries(folder):
    return sorted(p.name for p in folder.iterdir() if ".tmp-" in p.name)


def run(*args, **kw):
    return subprocess.run([travolen, *map(str, args)], cwd=examples, capture_output=True, **kw)


# Every -j: the expected bytes in every file, and nothing else in the folder.
# A failing form sits between the others, its old file in place.
for jobs in (1, 2, 3, 8):
    what = f"-j {jobs}"
    out = fresh(f"j{jobs}")
    (out / "no-items.cpy").write_bytes(b"old text\n")
    given = [f"{forms[0]}.json", bad / "no-items.json", *(f"{f}.json" for f in forms[1:])]
    done = run("-j", jobs, "--output-dir", out, *given)
    if done.returncode != 1:
        failures.append(f"{what}: exit {done.returncode}, expected 1: {done.stderr.decode(errors='replace')}")
    for f in forms:
        written = out / f"{f}.cpy"
        if not written.exists() or written.read_bytes() != (expected / f"{f}.fixed.cpy").read_bytes():
            failures.append(f"{what}: {written.name} is not the expected copybook")
    if (out / "no-items.cpy").read_bytes() != b"old text\n":
        failures.append(f"{what}: the failed form's file was changed")
    names = sorted(p.name for p in out.iterdir())
    if names != sorted([f"{f}.cpy" for f in forms] + ["no-items.cpy"]):
        failures.append(f"{what}: the folder holds {names}")
    if not re.search(rb"no-items\.json: error: ", done.stderr):
        failures.append(f"{what}: the failure is not told: {done.stderr.decode(errors='replace')}")


def traced_calls(log):
    """(pid, call, argument text, result) in the order the calls returned,
    with the index of the line each call began on."""
    pending = {}
    calls = []
    for number, line in enumerate(log.splitlines()):
        m = re.match(r"(\d+) +(.*)$", line)
        if not m:
            continue
        pid, rest = m.groups()
        unfinished = re.match(r"(\w+)\((.*) <unfinished \.\.\.>$", rest)
        if unfinished:
            pending[pid] = (unfinished.group(1), unfinished.group(2), number)
            continue
        resumed = re.match(r"<\.\.\. (\w+) resumed>(.*)\) += (-?\d+)", rest)
        if resumed:
            name, args, began = pending.pop(pid)
            calls.append((began, number, name, args + resumed.group(2), int(resumed.group(3))))
            continue
        whole = re.match(r"(\w+)\((.*)\) += (-?\d+)", rest)
        if whole:
            calls.append((number, number, whole.group(1), whole.group(2), int(whole.group(3))))
    return calls


def check_order(what, out, changed, unchanged, calls):
    written = {}       # path -> line on which its last write or close returned
    synced = {}        # path -> line on which its sync returned
    whole_fs = []      # (began, returned) of each syncfs
    renamed = {}       # target name -> line on which its rename began
    folder_syncs = []  # lines on which a sync of the folder returned
    last_rename = -1
    for began, ended, name, args, result in calls:
        if result != 0:
            continue
        if name in ("write", "close"):
            path = re.match(r"\d+<(.*)>", args)
            if path:
                written[path.group(1)] = ended
        elif name in ("fsync", "fdatasync"):
            path = re.match(r"\d+<(.*)>$", args)
            if path and Path(path.group(1)) == out:
                folder_syncs.append(ended)
            elif path and began > written.get(path.group(1), -1):
                synced.setdefault(path.group(1), ended)
        elif name == "syncfs":
            whole_fs.append((began, ended))
        elif name.startswith("rename"):
            paths = re.findall(r'"((?:[^"\\]|\\.)*)"', args)
            if len(paths) != 2:
                continue
            temp, target = paths
            if Path(target).parent != out:
                continue
            renamed[Path(target).name] = began
            last_rename = max(last_rename, ended)
            # A sync covers the record when it began after the record's last
            # write and returned before the rename began.
            last_write = written.get(temp, -1)
            covered = (synced.get(temp, began) < began or
                       any(last_write < start and end < began for start, end in whole_fs))
            if last_write < 0:
                failures.append(f"{what}: no write of {temp} seen")
            elif not covered:
                failures.append(f"{what}: {Path(target).name} renamed into place before a sync of {temp} returned")
    for f in changed:
        if f"{f}.cpy" not in renamed:
            failures.append(f"{what}: no rename of {f}.cpy seen")
    for f in unchanged:
        if f"{f}.cpy" in renamed:
            failures.append(f"{what}: {f}.cpy, unchanged, was replaced")
    if len(folder_syncs) != 1:
        failures.append(f"{what}: the folder was synced {len(folder_syncs)} times, expected once")
    elif folder_syncs[0] < last_rename:
        failures.append(f"{what}: the folder was synced before the last rename")


strace = shutil.which("strace")
traced = strace is not None and subprocess.run([strace, "-o", os.devnull, "true"],
                                               capture_output=True).returncode == 0


def trace(what, out, arguments):
    """The calls of a traced run of the command, or None when it failed."""
    log = scratch / f"{out.name}.log"
    # The leak check of a sanitized build cannot run under ptrace.
    asan = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    done = subprocess.run([strace, "-f", "-qq", "-y", "-o", str(log),
                           "-e", "trace=write,close,fsync,fdatasync,syncfs,rename,renameat,renameat2",
                           travolen, *arguments], cwd=examples, capture_output=True,
                          env=dict(os.environ, ASAN_OPTIONS=asan))
    if done.returncode != 0:
        failures.append(f"{what}: exit {done.returncode}: {done.stderr.decode(errors='replace')}")
        return None
    return traced_calls(log.read_text(errors="replace"))


if traced:
    # One record alone (-o) is synced by its own file.
    out = fresh("traced-o").resolve()
    calls = trace("strace -o", out, ["-o", str(out / "order-entry.cpy"), "order-entry.json"])
    if calls is not None:
        if (out / "order-entry.cpy").read_bytes() != (expected / "order-entry.fixed.cpy").read_bytes():
            failures.append("strace -o: order-entry.cpy is not the expected copybook")
        check_order("strace -o", out, ["order-entry"], [], calls)
        if any(name == "syncfs" for _, _, name, _, _ in calls):
            failures.append("strace -o: a single record synced the whole file system")
    for jobs in (1, 4):
        what = f"strace -j {jobs}"
        out = fresh(f"traced-j{jobs}").resolve()
        # One file there already holds its record (left as it is), one holds
        # something else (replaced), the rest are new.
        shutil.copyfile(expected / "order-entry.fixed.cpy", out / "order-entry.cpy")
        (out / "stock-inquiry.cpy").write_bytes(b"old text\n")
        calls = trace(what, out, ["-j", str(jobs), "--output-dir", str(out), *(f"{f}.json" for f in forms)])
        if calls is None:
            continue
        for f in forms:
            if (out / f"{f}.cpy").read_bytes() != (expected / f"{f}.fixed.cpy").read_bytes():
                failures.append(f"{what}: {f}.cpy is not the expected copybook")
        if temporaries(out):
            failures.append(f"{what}: temporary files left: {temporaries(out)}")
        check_order(what, out, [f for f in forms if f != "order-entry"], ["order-entry"], calls)

for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
if failures:
    sys.exit(1)
if not traced:
    print("batch output: the order of syncs and renames not checked: strace cannot trace here")
    sys.exit(77)
print("batch output: all cases passed")
