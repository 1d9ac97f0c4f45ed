#!/usr/bin/env python3
"""Runs one command-level test, as ctest calls it:

    python3 runner.py FOLDER.CHECK [--key value ...] [-- ARGUMENTS...]

FOLDER.CHECK names the function CHECK of tests/FOLDER/checks.py. Every
"--key value" pair is handed to it as options["key"], a list of the values
given for that key (a key may come several times, e.g. one --command for each
word of an emulator and the program); what follows "--" is options["args"].
A check raises Failure to fail the test; it prints "SKIPPED: ..." and
returns when a tool it needs is missing (the test's skip pattern).
"""
import filecmp
import importlib.util
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

TESTS = Path(__file__).resolve().parent.parent


class Failure(Exception):
    """What the test found wrong; its text is printed and the test fails."""


class Options(dict):
    def one(self, key, default=None):
        """The single value of key, or default when it is not given."""
        values = self.get(key)
        if not values:
            if default is None:
                raise Failure(f"the test gives no --{key}")
            return default
        return values[-1]

    def flag(self, key):
        return self.one(key, "0") not in ("", "0")

    def many(self, key):
        return list(self.get(key, []))


def parse(argv):
    options = Options()
    args = []
    i = 0
    while i < len(argv):
        word = argv[i]
        if word == "--":
            args = argv[i + 1:]
            break
        if not word.startswith("--") or i + 1 >= len(argv):
            raise Failure(f"runner: expected --key value, got {word!r}")
        options.setdefault(word[2:], []).append(argv[i + 1])
        i += 2
    options["args"] = args
    return options


def run(command, cwd=None, stdin=None, env=None):
    """Runs command; returns (exit status, standard output, standard error)
    as bytes. stdin is a file name or None (then nothing is read)."""
    full_env = None
    if env:
        full_env = dict(os.environ)
        full_env.update(env)
    with open(stdin if stdin else os.devnull, "rb") as input_file:
        done = subprocess.run([str(c) for c in command], cwd=cwd, stdin=input_file,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=full_env)
    return done.returncode, done.stdout, done.stderr


def run_to_files(command, out, err, cwd=None, stdin=None, env=None):
    """Runs command with its output in files, so that no process it leaves
    behind (Wine's server) holds a pipe of the test open; returns the exit
    status."""
    full_env = None
    if env:
        full_env = dict(os.environ)
        full_env.update(env)
    with open(stdin if stdin else os.devnull, "rb") as i, open(out, "wb") as o, open(err, "wb") as e:
        return subprocess.run([str(c) for c in command], cwd=cwd, stdin=i, stdout=o, stderr=e,
                              env=full_env).returncode


def must_run(command, cwd=None, env=None):
    """Runs command and fails the test when it fails; returns its output."""
    status, out, err = run(command, cwd=cwd, env=env)
    if status != 0:
        shown = " ".join(str(c) for c in command)
        raise Failure(f"failed ({status}): {shown}\n{text(out)}\n{text(err)}")
    return out


def matches(pattern, data):
    """Whether the regular expression pattern (text) occurs in data (bytes).
    "." matches a newline too, and a pattern that must end the text says so
    with \\Z. A Windows program ends its messages' lines with CR LF; the
    patterns are written with \\n."""
    data = data.replace(b"\r\n", b"\n")
    return re.search(pattern.encode("utf-8", "surrogateescape"), data, re.DOTALL) is not None


def same_bytes(a, b):
    return os.path.exists(a) and os.path.exists(b) and filecmp.cmp(a, b, shallow=False)


def text(data):
    return data.decode("utf-8", "replace")


def fresh_folder(path):
    """path made empty (and made when missing)."""
    shutil.rmtree(path, ignore_errors=True)
    Path(path).mkdir(parents=True)
    return Path(path)


def main(argv):
    if not argv or "." not in argv[0]:
        print("usage: runner.py FOLDER.CHECK [--key value ...] [-- ARGUMENTS...]", file=sys.stderr)
        return 2
    folder, check = argv[0].split(".", 1)
    source = TESTS / folder / "checks.py"
    spec = importlib.util.spec_from_file_location(f"{folder}_checks", source)
    module = importlib.util.module_from_spec(spec)
    # The checks import this module by name: the same one, so that they raise
    # the Failure caught here.
    sys.modules.setdefault("runner", sys.modules[__name__])
    spec.loader.exec_module(module)
    try:
        getattr(module, check)(parse(argv[1:]))
    except Failure as failure:
        print(failure, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
