"""Checks of copybooks generated inside a user's build (called by ctest
through tests/support/runner.py). build: against the installed package
only: a COBOL program that copies two generated copybooks is built with
CMake (Ninja; travolen_generate_copybooks and travolen::command) or with make
(the installed travolen.mk), and runs. Then, each time with the build run
again:
  - nothing changed: the build does nothing;
  - one form edited: its copybook and the program are made again, the other
    copybook is left alone, and the program shows the new length;
  - a form touched without a change, then the command itself touched: the
    copybooks are made again, which leaves them as they were (bytes and time
    stamps), so the program is not rebuilt.

    --tool cmake|make --stage PREFIX --libdir DIR --project DIR --work DIR
"""
import os
import shutil
import subprocess
import time
from types import SimpleNamespace

from runner import Failure

# LENGTH OF each record, worked from the forms: order-form is CUSTNM PIC X(10)
# and ORDQTY PIC 9(5) (15 bytes; 17 once CUSTNM has 12), stock-form is ITEMCD
# PIC X(4).
SHOWN_FIRST = "order-form 0015\nstock-form 0004\n"
SHOWN_EDITED = "order-form 0017\nstock-form 0004\n"


def run(command, cwd, env=None):
    done = subprocess.run(command, cwd=cwd, capture_output=True, text=True, env=env)
    if done.returncode != 0:
        raise Failure(f"failed ({done.returncode}): {' '.join(command)}\n{done.stdout}{done.stderr}")
    return done.stdout


class Build:
    def __init__(self, args):
        self.tool = args.tool
        self.source = os.path.join(args.work, "source")
        shutil.rmtree(args.work, ignore_errors=True)
        shutil.copytree(args.project, self.source)
        # A copy of the installed tree of its own, as the test touches the
        # command (the tree is relocatable).
        self.stage = os.path.join(args.work, "stage")
        shutil.copytree(args.stage, self.stage, symlinks=True)
        self.command = os.path.join(self.stage, "bin", "travolen")
        self.env = dict(os.environ, LD_LIBRARY_PATH=os.path.join(self.stage, os.path.relpath(args.libdir, args.stage)))
        if self.tool == "cmake":
            self.binary = os.path.join(args.work, "build")
            run(["cmake", "-S", self.source, "-B", self.binary, "-G", "Ninja",
                 f"-DCMAKE_PREFIX_PATH={self.stage}", "-DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF"],
                cwd=args.work, env=self.env)
            self.copybooks = os.path.join(self.binary, "copybooks")
        else:
            self.binary = self.source
            self.copybooks = os.path.join(self.source, "copybooks")

    def build(self):
        if self.tool == "cmake":
            return run(["cmake", "--build", self.binary], cwd=self.binary, env=self.env)
        return run(["make", f"TRAVOLEN_PREFIX={self.stage}"], cwd=self.binary, env=self.env)

    def stamps(self):
        paths = {"order": os.path.join(self.copybooks, "order-form.cpy"),
                 "stock": os.path.join(self.copybooks, "stock-form.cpy"),
                 "show": os.path.join(self.binary, "show")}
        return {name: os.stat(path).st_mtime_ns for name, path in paths.items()}

    def shown(self):
        return run([os.path.join(self.binary, "show")], cwd=self.binary, env=self.env)

    def form(self, name):
        return os.path.join(self.source, "forms", name)


def changed(before, after):
    return sorted(name for name in before if before[name] != after[name])


def expect(what, got, wanted, output):
    if got != wanted:
        raise Failure(f"{what}: got {got!r}, expected {wanted!r}\nbuild output:\n{output}")


def later():
    # Time stamps of the edits below must differ from those of the build.
    time.sleep(1.1)


def build(o):
    args = SimpleNamespace(tool=o.one("tool"), stage=o.one("stage"), libdir=o.one("libdir"),
                           project=o.one("project"), work=o.one("work"))
    b = Build(args)

    output = b.build()
    expect("the first build's program shows", b.shown(), SHOWN_FIRST, output)

    before = b.stamps()
    output = b.build()
    expect("a second build changes", changed(before, b.stamps()), [], output)
    if b.tool == "cmake":
        expect("a second build says", "no work to do" in output, True, output)
    else:
        expect("a second build says", "is up to date" in output, True, output)

    later()
    with open(b.form("order-form.json")) as f:
        text = f.read()
    with open(b.form("order-form.json"), "w") as f:
        f.write(text.replace('"length": 10', '"length": 12'))
    before = b.stamps()
    output = b.build()
    expect("after editing order-form.json the build changes", changed(before, b.stamps()),
           ["order", "show"], output)
    expect("the rebuilt program shows", b.shown(), SHOWN_EDITED, output)

    for touched, remade in ((b.form("stock-form.json"), ["stock-form"]),
                            (b.command, ["order-form", "stock-form"])):
        later()
        os.utime(touched)
        before = b.stamps()
        output = b.build()
        expect(f"after touching {touched} the build changes", changed(before, b.stamps()), [], output)
        ran = sorted(name for name in ("order-form", "stock-form") if f"{name}.cpy" in output)
        expect(f"after touching {touched} the copybooks made again", ran, remade, output)
        expect(f"after touching {touched} the program compiled", "cobc" in output or "show.cob" in output,
               False, output)
