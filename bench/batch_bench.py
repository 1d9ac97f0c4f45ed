#!/usr/bin/env python3
"""Many forms in one call against one call per form.

Generates realistic forms (20 to 200 items, seeded) and times, the median
of several rounds, each writing into a fresh folder (a folder that holds
the records already is left as it is and costs no sync):
  - cat of the same files (the floor of reading them),
  - cp of the same files into a folder followed by sync (the floor of
    writing as many files durably),
  - one travolen call per form (-o FILE each),
  - one travolen call for all of them (--output-dir DIR),
checks that both give the same copybooks byte for byte, and fails unless
the one call is at least 10 times faster than the calls per form. With
--tmpfs DIR the one call and cp + sync run there too (a folder in memory,
where syncing costs nothing), beside the folder on disk. With --peer
TRAVOLEN the one call of another build (an older one) runs in the same
rounds, interleaved with ours, so that both see the same load. Where the
bench preset's run_measured is built (--run-measured), the one call's peak
memory and page faults are shown too, and the peer's beside them.

    bench/batch_bench.py [--travolen build/release/cli/travolen] [--forms 1000]
                         [--rounds 5] [--jobs N] [--work DIR] [--tmpfs /dev/shm]
                         [--peer OTHER-TRAVOLEN] [--run-measured RUN-MEASURED]

Not part of the test command.
"""
import argparse
import filecmp
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
import random_forms  # noqa: E402


def timed(action):
    start = time.perf_counter()
    action()
    return time.perf_counter() - start


def medians(rounds, actions):
    """The median time of each action, the actions run in turn each round."""
    times = [[] for _ in actions]
    for _ in range(rounds):
        for spent, action in zip(times, actions):
            spent.append(timed(action))
    return [statistics.median(spent) for spent in times]


def load():
    try:
        return "load average %.1f %.1f %.1f on %d cores" % (*os.getloadavg(), os.cpu_count())
    except OSError:
        return "load unknown"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--travolen", default=os.path.join(HERE, "..", "build", "release", "cli", "travolen"))
    parser.add_argument("--forms", type=int, default=1000)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--jobs", type=int, default=0, help="-j for the one call (default: the command's)")
    parser.add_argument("--seed", type=int, default=2024)
    parser.add_argument("--work", default="")
    parser.add_argument("--tmpfs", default="", help="a folder in memory to run the one call in too")
    parser.add_argument("--peer", default="", help="another travolen whose one call runs beside ours")
    parser.add_argument("--run-measured", default=os.path.join(HERE, "..", "build", "bench", "bench", "run_measured"),
                        help="the bench preset's launcher, for the peak memory of the one call (skipped without it)")
    args = parser.parse_args()

    work = args.work or tempfile.mkdtemp(prefix="travolen-batch-bench-")
    forms_dir = os.path.join(work, "forms")
    shutil.rmtree(forms_dir, ignore_errors=True)
    os.makedirs(forms_dir)
    import json
    import random
    rng = random.Random(args.seed)
    forms = []
    items = 0
    for i in range(1, args.forms + 1):
        form = random_forms.make_form(rng, i, 20, 200, national=(i % 3 == 0))
        items += len(form["items"])
        path = os.path.join(forms_dir, "form-%04d.json" % i)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(form, f, ensure_ascii=False, indent=1)
        forms.append(path)
    size = sum(os.path.getsize(p) for p in forms)
    print("%d forms, %d items, %.1f MB of form files" % (len(forms), items, size / 1e6))

    each_dir = os.path.join(work, "each")
    one_dir = os.path.join(work, "one")

    def cat():
        with open(os.devnull, "wb") as null:
            subprocess.run(["cat"] + forms, stdout=null, check=True)

    def per_form():
        shutil.rmtree(each_dir, ignore_errors=True)
        os.makedirs(each_dir)
        for p in forms:
            name = os.path.splitext(os.path.basename(p))[0]
            subprocess.run([args.travolen, "-o", os.path.join(each_dir, name + ".cpy"), p], check=True)

    def one_call_in(folder, travolen=args.travolen, jobs=args.jobs):
        def run():
            shutil.rmtree(folder, ignore_errors=True)
            subprocess.run([travolen] + (["-j", str(jobs)] if jobs else []) + ["--output-dir", folder] + forms,
                           check=True)
        return run

    def copy_and_sync(folder):
        def run():
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
            subprocess.run(["cp"] + forms + [folder], check=True)
            subprocess.run(["sync"], check=True)
        return run

    memory = tempfile.mkdtemp(prefix="travolen-batch-bench-", dir=args.tmpfs) if args.tmpfs else ""

    print("before:", load())
    peer_dir = os.path.join(work, "peer")
    actions = [cat, copy_and_sync(os.path.join(work, "copied")), per_form, one_call_in(one_dir),
               one_call_in(os.path.join(work, "one-j1"), jobs=1)]
    if args.peer:
        actions.append(one_call_in(peer_dir, travolen=args.peer))
    t_cat, t_cp, t_each, t_one, t_one_1, *t_peer = medians(args.rounds, actions)
    print("after: ", load())
    jobs = args.jobs or os.cpu_count()

    differ = [n for n in sorted(os.listdir(each_dir))
              if not filecmp.cmp(os.path.join(each_dir, n), os.path.join(one_dir, n), shallow=False)]
    if differ or sorted(os.listdir(each_dir)) != sorted(os.listdir(one_dir)):
        print("FAIL: the one call's copybooks differ from the calls per form: %s" % differ[:5])
        return 1

    print("medians of %d rounds" % args.rounds)
    print("cat of the files:          %8.3f s" % t_cat)
    print("cp of the files, sync:     %8.3f s" % t_cp)
    print("%d calls, one per form:  %8.3f s" % (len(forms), t_each))
    print("one call, -j %-3d           %8.3f s  (%.1f times faster)" % (jobs, t_one, t_each / t_one))
    print("one call, -j 1             %8.3f s  (%.1f times faster)" % (t_one_1, t_each / t_one_1))
    print("one call against cp + sync: %.1f times as long" % (t_one / t_cp))
    if t_peer:
        print("peer %s, one call, -j %-3d %8.3f s  (ours %.2f times its time)" % (
            args.peer, jobs, t_peer[0], t_one / t_peer[0]))
    if os.path.exists(args.run_measured):
        # Peak memory and page faults of the one call (and the peer's), the
        # largest of the rounds: the threads' heaps hold at once what their
        # forms take.
        def measured(travolen, folder):
            peaks, faults = [], []
            for _ in range(args.rounds):
                shutil.rmtree(folder, ignore_errors=True)
                done = subprocess.run([args.run_measured, travolen] + (["-j", str(jobs)] if args.jobs else []) +
                                      ["--output-dir", folder] + forms, stdout=subprocess.PIPE, check=True)
                _, peak, _, faulted, _ = done.stdout.split()
                peaks.append(int(peak))
                faults.append(int(faulted))
            return max(peaks) / 1024, statistics.median(faults)
        ours = measured(args.travolen, one_dir)
        print("one call, -j %-3d           peak %6.1f MB, %d page faults" % (jobs, *ours))
        if args.peer:
            theirs = measured(args.peer, peer_dir)
            print("peer one call, -j %-3d      peak %6.1f MB, %d page faults" % (jobs, *theirs))
    if memory:
        t_cp_memory, t_one_memory = medians(args.rounds, [copy_and_sync(os.path.join(memory, "copied")),
                                                          one_call_in(os.path.join(memory, "one"))])
        print("in %s: cp + sync %8.3f s, one call %8.3f s (on disk %.1f times as long)" % (
            args.tmpfs, t_cp_memory, t_one_memory, t_one / t_one_memory))
        shutil.rmtree(memory, ignore_errors=True)
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)
    if t_each / t_one < 10:
        print("FAIL: the one call is less than 10 times faster than one call per form")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
