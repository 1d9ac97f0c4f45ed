#!/usr/bin/env python3
"""Many forms in one call against one call per form.

Generates realistic forms (20 to 200 items, seeded) and times, best of
several rounds:
  - cat of the same files (the floor of reading them),
  - cp of the same files into a folder followed by sync (the floor of
    writing as many files durably),
  - one travolen call per form (-o FILE each),
  - one travolen call for all of them (--output-dir DIR),
checks that both give the same copybooks byte for byte, and fails unless
the one call is at least 10 times faster than the calls per form. With
--tmpfs DIR the one call and cp + sync run there too (a folder in memory,
where syncing costs nothing), beside the folder on disk.

    bench/batch_bench.py [--travolen build/release/cli/travolen] [--forms 1000]
                         [--rounds 3] [--jobs N] [--work DIR] [--tmpfs /dev/shm]

Not part of the test command.
"""
import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
import random_forms  # noqa: E402


def best_of(rounds, action):
    best = None
    for _ in range(rounds):
        start = time.perf_counter()
        action()
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--travolen", default=os.path.join(HERE, "..", "build", "release", "cli", "travolen"))
    parser.add_argument("--forms", type=int, default=1000)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--jobs", type=int, default=0, help="-j for the one call (default: the command's)")
    parser.add_argument("--seed", type=int, default=2024)
    parser.add_argument("--work", default="")
    parser.add_argument("--tmpfs", default="", help="a folder in memory to run the one call in too")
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
        os.makedirs(each_dir, exist_ok=True)
        for p in forms:
            name = os.path.splitext(os.path.basename(p))[0]
            subprocess.run([args.travolen, "-o", os.path.join(each_dir, name + ".cpy"), p], check=True)

    def one_call():
        jobs = ["-j", str(args.jobs)] if args.jobs else []
        subprocess.run([args.travolen] + jobs + ["--output-dir", one_dir] + forms, check=True)

    def copy_and_sync(folder):
        def run():
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
            subprocess.run(["cp"] + forms + [folder], check=True)
            subprocess.run(["sync"], check=True)
        return run

    memory = tempfile.mkdtemp(prefix="travolen-batch-bench-", dir=args.tmpfs) if args.tmpfs else ""

    def one_call_in(folder):
        jobs = ["-j", str(args.jobs)] if args.jobs else []
        return lambda: subprocess.run([args.travolen] + jobs + ["--output-dir", folder] + forms, check=True)

    t_cat = best_of(args.rounds, cat)
    t_cp = best_of(args.rounds, copy_and_sync(os.path.join(work, "copied")))
    t_each = best_of(args.rounds, per_form)
    t_one = best_of(args.rounds, one_call)
    jobs = args.jobs or os.cpu_count()
    t_one_1 = best_of(args.rounds, lambda: subprocess.run(
        [args.travolen, "-j", "1", "--output-dir", one_dir] + forms, check=True))

    differ = [n for n in sorted(os.listdir(each_dir))
              if not filecmp.cmp(os.path.join(each_dir, n), os.path.join(one_dir, n), shallow=False)]
    if differ or sorted(os.listdir(each_dir)) != sorted(os.listdir(one_dir)):
        print("FAIL: the one call's copybooks differ from the calls per form: %s" % differ[:5])
        return 1

    print("cat of the files:          %8.3f s" % t_cat)
    print("cp of the files, sync:     %8.3f s" % t_cp)
    print("%d calls, one per form:  %8.3f s" % (len(forms), t_each))
    print("one call, -j %-3d           %8.3f s  (%.1f times faster)" % (jobs, t_one, t_each / t_one))
    print("one call, -j 1             %8.3f s  (%.1f times faster)" % (t_one_1, t_each / t_one_1))
    print("one call against cp + sync: %.1f times as long" % (t_one / t_cp))
    if memory:
        t_cp_memory = best_of(args.rounds, copy_and_sync(os.path.join(memory, "copied")))
        t_one_memory = best_of(args.rounds, one_call_in(os.path.join(memory, "one")))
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
