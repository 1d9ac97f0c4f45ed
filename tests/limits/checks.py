"""The command's memory, bounded by its form (called by ctest through
tests/support/runner.py).

Forms that hold what no form holds, near the 64 MiB size limit, and standard
input without end: the command refuses each with its message, and its peak
memory stays within a small multiple of what it was given. Each run gets an
address-space limit (under AddressSanitizer, which reserves address space of
its own, the sanitizer's RSS limit instead), so that a command that grows
without bound fails here instead of taking the machine.
"""
import os
import re
import resource
import subprocess

from runner import Failure, fresh_folder

MIB = 1 << 20
BOUND = 1024 * MIB  # the address space a run may take


def limit_memory(asan):
    def apply():
        if not asan:
            resource.setrlimit(resource.RLIMIT_AS, (BOUND, BOUND))
    return apply


def run(travolen, argv, stdin, asan):
    """Exit status, standard error and peak resident bytes of one run."""
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = "hard_rss_limit_mb=%d:quarantine_size_mb=16:%s" % (
        BOUND // MIB, env.get("ASAN_OPTIONS", ""))
    with open(os.devnull, "wb") as null:
        child = subprocess.Popen([travolen] + argv, stdin=stdin, stdout=null, stderr=subprocess.PIPE,
                                 preexec_fn=limit_memory(asan), env=env)
        err = child.stderr.read().decode("utf-8", errors="replace")
        _, status, usage = os.wait4(child.pid, 0)
        child.stderr.close()
    return os.waitstatus_to_exitcode(status), err, usage.ru_maxrss * 1024


def write(path, pieces, total):
    """A file of `total` bytes: pieces[0], then pieces[1] repeated, then pieces[2]."""
    head, body, tail = pieces
    count = (total - len(head) - len(tail)) // len(body)
    with open(path, "wb") as f:
        f.write(head)
        chunk = body * max(1, (1 << 20) // len(body))
        left = count
        while left > 0:
            n = min(left, len(chunk) // len(body))
            f.write(chunk[:n * len(body)])
            left -= n
        f.write(tail)
    return os.path.getsize(path)


def memory_bound(o):
    """--travolen on each case in --scratch; --asan 1 under AddressSanitizer."""
    travolen, scratch = o.one("travolen"), str(fresh_folder(o.one("scratch")))
    asan = o.flag("asan")
    near_limit = 63 * MIB
    # name | file pieces (head, repeated body, tail) | message expected on standard error
    cases = [
        ("brackets", (b"", b"[", b""),
         r"brackets\.json:1:5: error: arrays and objects nested more than 4 deep"),
        ("numbers", (b"[", b"1,", b"1]"),
         r"numbers\.json:1:1: error: a form definition must be a JSON object"),
        ("item-numbers", (b'{"items": [', b"1,", b"1]}"),
         r"item-numbers\.json:1:12: error: item 1: an item must be a JSON object"),
        ("nested-values", (b'{"items": [{"level": [', b"[1],", b"1]}]}"),
         r"nested-values\.json:1:23: error: arrays and objects nested more than 4 deep"),
        ("long-string", (b'{"items": [], "record": "', b"A", b'"}'),
         r"long-string\.json:1:25: error: a string of more than 65536 bytes"),
        ("long-key", (b'{"items": [], "', b"A", b'": 1}'),
         r"long-key\.json:1:15: error: a string of more than 65536 bytes"),
    ]
    failures = []
    for name, pieces, expected in cases:
        path = os.path.join(scratch, name + ".json")
        size = write(path, pieces, near_limit)
        status, err, peak = run(travolen, [path], None, asan)
        os.remove(path)
        if status != 1 or not re.search(expected, err):
            failures.append("%s: exit %d, expected /%s/, got: %s" % (name, status, expected, err[:300]))
        # The file is read whole; what is kept for it is a small multiple.
        if not asan and peak > 3 * size:
            failures.append("%s: peak memory %.0f MiB for a form of %.0f MiB" % (name, peak / MIB, size / MIB))
        print("%-14s exit %d, peak %4.0f MiB for %3.0f MiB: %s" % (name, status, peak / MIB, size / MIB,
                                                                  err.strip()[:100]))

    # Standard input that never ends is refused at the size limit of a file.
    with open("/dev/zero", "rb") as zero:
        status, err, peak = run(travolen, ["-"], zero, asan)
    expected = r"^travolen: cannot read standard input: more than the most a form file may hold\n$"
    if status != 1 or not re.search(expected, err):
        failures.append("stdin: exit %d, expected /%s/, got: %s" % (status, expected, err[:300]))
    if not asan and peak > 2 * 64 * MIB:
        failures.append("stdin: peak memory %.0f MiB" % (peak / MIB))
    print("%-14s exit %d, peak %4.0f MiB: %s" % ("stdin", status, peak / MIB, err.strip()[:100]))

    if failures:
        raise Failure("\n".join(failures))
