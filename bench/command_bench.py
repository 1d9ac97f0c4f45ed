#!/usr/bin/env python3
"""The command on generated realistic forms of 1,000, 10,000 and 100,000
items, beside a plain RapidJSON DOM parse of the same file and `cat`.

For each size it runs, interleaved round by round (each round in an order of
its own), and prints medians:
  - cat FILE (the floor of reading it),
  - json_dom_parse FILE (the peer: the file parsed into a DOM, same preset),
  - travolen FILE with the check on, with --no-check, with --layout=json,
wall time, peak resident memory, page faults and system time of each
(measured by run_measured), our ratio to the peer and our peak memory per
item. With --before OTHER, the same runs of another build of
the command are interleaved with ours, for figures before and after a change.

    bench/command_bench.py [--build build/bench] [--before OTHER-TRAVOLEN]
                           [--sizes 1000,10000,100000] [--rounds 7]

Not part of the test command.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
import random  # noqa: E402
import random_forms  # noqa: E402


def run(launcher, argv):
    """Wall seconds, peak resident KiB, page faults and system seconds of one
    run; output discarded."""
    done = subprocess.run([launcher] + argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
    seconds, peak, status, faults, system = done.stdout.split()
    if int(status) != 0:
        sys.exit("FAIL: %s exited %s: %s" % (" ".join(argv), status.decode(),
                                             done.stderr.decode(errors="replace")[:300]))
    return float(seconds), int(peak), int(faults), float(system)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build", "bench"))
    parser.add_argument("--before", default="", help="another travolen to measure beside this one")
    parser.add_argument("--sizes", default="1000,10000,100000")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    travolen = os.path.join(args.build, "cli", "travolen")
    peer = os.path.join(args.build, "bench", "json_dom_parse")
    launcher = os.path.join(args.build, "bench", "run_measured")
    commands = {"travolen": travolen}
    if args.before:
        commands["before"] = args.before
    work = tempfile.mkdtemp(prefix="travolen-command-bench-")
    try:
        print("%-8s %-22s %10s %9s %10s %8s %8s %7s" % ("items", "run", "median ms", "peak MB", "bytes/item", "x peer",
                                                       "faults", "sys ms"))
        for items in [int(s) for s in args.sizes.split(",")]:
            form = os.path.join(work, "form-%d.json" % items)
            with open(form, "w", encoding="utf-8") as f:
                form_definition = random_forms.make_large_form(random.Random(args.seed), items)
                f.write(random_forms.form_text(form_definition, "Generated form of %d items (seed %d)." % (items, args.seed)))
            runs = {"cat": ["cat", form], "RapidJSON DOM parse": [peer, form]}
            for name, command in commands.items():
                runs[name + " check"] = [command, form]
                runs[name + " --no-check"] = [command, "--no-check", form]
                runs[name + " --layout=json"] = [command, "--layout=json", form]
            times = {name: [] for name in runs}
            peaks = {name: [] for name in runs}
            faults = {name: [] for name in runs}
            system = {name: [] for name in runs}
            # Each round runs them in an order of its own: a run can measure
            # slower in one place of a round than in another (right after the
            # peer, for one), and a fixed order would charge that to the same
            # run every time.
            order = random.Random(args.seed * 1000 + items)
            for _ in range(args.rounds):
                names = list(runs)
                order.shuffle(names)
                for name in names:
                    argv = runs[name]
                    elapsed, peak, faulted, system_seconds = run(launcher, argv)
                    times[name].append(elapsed)
                    peaks[name].append(peak)
                    faults[name].append(faulted)
                    system[name].append(system_seconds)
            peer_ms = statistics.median(times["RapidJSON DOM parse"]) * 1000
            print("%-8d (%d bytes of form, %.0f an item)" % (items, os.path.getsize(form),
                                                             os.path.getsize(form) / items))
            for name in runs:
                ms = statistics.median(times[name]) * 1000
                peak_kib = max(peaks[name])
                print("%-8s %-22s %10.1f %9.1f %10.0f %8.2f %8d %7.1f" % (
                    "", name, ms, peak_kib / 1024, peak_kib * 1024 / items, ms / peer_ms,
                    statistics.median(faults[name]), statistics.median(system[name]) * 1000))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
