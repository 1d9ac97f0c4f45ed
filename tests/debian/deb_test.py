#!/usr/bin/env python3
"""The Debian package: made by CPack from the build, lintian finds no error
in it, dpkg -i installs it on this machine, the installed command converts
an example form and the installed COBOL sample builds against the installed
library and converts it too (both give the expected copybook), and dpkg
--purge removes every file again.

    deb_test.py --build BUILD-DIR --examples EXAMPLES-DIR --work WORK-DIR

Installing changes the machine, so one run at a time holds a lock while the
package is installed; the package is removed whatever happens."""
import argparse
import fcntl
import glob
import os
import shutil
import subprocess
import sys
import time

PACKAGE = "travolen"
LOCK = "/tmp/travolen-deb-test.lock"


def run(*command, check=True, **kwargs):
    done = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if check and done.returncode != 0:
        sys.exit(f"failed ({done.returncode}): {' '.join(command)}\n{done.stdout}{done.stderr}")
    return done


def dpkg(*arguments):
    # Another dpkg or apt on the machine holds dpkg's own lock for a while.
    for _ in range(60):
        done = run("dpkg", *arguments, check=False)
        if done.returncode == 0 or "lock" not in done.stderr:
            return done
        time.sleep(2)
    return done


def installed():
    done = run("dpkg-query", "-W", "-f=${Status}", PACKAGE, check=False)
    return done.returncode == 0 and "install ok installed" in done.stdout


def same_bytes(got_path, expected_path, what):
    with open(got_path, "rb") as got, open(expected_path, "rb") as expected:
        if got.read() != expected.read():
            sys.exit(f"{what} differs from {expected_path}: see {got_path}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--examples", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    if os.geteuid() != 0:
        print("the package test installs with dpkg -i and needs root", file=sys.stderr)
        return 77

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    run("cpack", "-G", "DEB", "-B", args.work, "--config", os.path.join(args.build, "CPackConfig.cmake"))
    debs = glob.glob(os.path.join(args.work, "*.deb"))
    if len(debs) != 1:
        sys.exit(f"cpack made {debs}, not one .deb")
    deb = debs[0]

    fields = run("dpkg-deb", "--field", deb, "Package", "Depends").stdout
    for wanted in ("Package: travolen", "libc6", "libstdc++6"):
        if wanted not in fields:
            sys.exit(f"the package's control lacks {wanted!r}:\n{fields}")

    lint = run("lintian", "--tag-display-limit", "0", deb, check=False)
    tags = [line for line in lint.stdout.splitlines() if line[:2] in ("E:", "W:", "I:")]
    for line in tags:
        print("lintian:", line)
    errors = [line for line in tags if line.startswith("E:")]
    if errors or lint.returncode != 0:
        sys.exit(f"lintian reports errors (exit {lint.returncode}):\n{lint.stdout}{lint.stderr}")

    with open(LOCK, "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            done = dpkg("-i", deb)
            if done.returncode != 0 or not installed():
                sys.exit(f"dpkg -i {deb} failed:\n{done.stdout}{done.stderr}")
            files = run("dpkg-query", "-L", PACKAGE).stdout.splitlines()
            check_installed(files, args)
        finally:
            removed = dpkg("--purge", PACKAGE)
        if removed.returncode != 0 or installed():
            sys.exit(f"dpkg --purge {PACKAGE} failed:\n{removed.stdout}{removed.stderr}")
    left = [f for f in files if os.path.lexists(f) and not os.path.isdir(f)]
    if left:
        sys.exit(f"dpkg --purge left files behind: {left}")
    print(f"{os.path.basename(deb)}: installed, used and removed; lintian: {len(errors)} errors")
    return 0


def header_build_line(source):
    """The cobc line of the sample's header comment, its continuation lines
    joined."""
    words, taking = [], False
    with open(source) as text:
        for line in text:
            comment = line[7:].strip() if line[6:7] == "*" else None
            if comment is None:
                break
            if comment.startswith("cobc "):
                taking = True
            elif taking and not comment:
                break
            if taking:
                words.append(comment)
    if not words:
        sys.exit(f"{source} gives no cobc line in its header")
    return " ".join(words)


def check_installed(files, args):
    for path in ("/usr/bin/travolen", "/usr/lib/libtravolen.so.1", "/usr/lib/libpelkarin.so.1",
                 "/usr/include/travolen.h", "/usr/include/pelkarin.h", "/usr/include/travolen.cpy",
                 "/usr/lib/pkgconfig/travolen.pc", "/usr/lib/cmake/travolen/travolenConfig.cmake",
                 "/usr/lib/cmake/travolen/travolenGenerate.cmake", "/usr/share/travolen/travolen.mk",
                 "/usr/share/travolen/form.schema.json", "/usr/share/travolen/layout.schema.json",
                 "/usr/share/man/man1/travolen.1.gz", "/usr/share/bash-completion/completions/travolen",
                 "/usr/share/doc/travolen/README.md", "/usr/share/doc/travolen/LICENSE",
                 "/usr/share/doc/travolen/copyright",
                 "/usr/share/doc/travolen/examples/order-entry.json",
                 "/usr/share/doc/travolen/examples/cobol/convert.cob"):
        if path not in files:
            sys.exit(f"the package does not install {path}")
    form = "/usr/share/doc/travolen/examples/order-entry.json"
    expected = os.path.join(args.examples, "expected", "order-entry.fixed.cpy")
    # The installed command, found on PATH, with the libraries from /usr/lib.
    env = dict(os.environ, PATH="/usr/bin:/bin")
    env.pop("LD_LIBRARY_PATH", None)
    out = os.path.join(args.work, "command.cpy")
    run("travolen", "-o", out, form, env=env)
    same_bytes(out, expected, "the installed command's copybook")
    # The installed COBOL sample, built by the line its header gives, for
    # the prefix /usr.
    sample = os.path.join(args.work, "convert")
    source = "/usr/share/doc/travolen/examples/cobol/convert.cob"
    build_line = header_build_line(source).replace("/usr/local/", "/usr/")
    run(*build_line.split(), "-o", sample, cwd=os.path.dirname(source), env=env)
    with open(os.path.join(args.work, "sample.cpy"), "w") as sample_out:
        subprocess.run([sample, form], stdout=sample_out, env=env, check=True)
    same_bytes(os.path.join(args.work, "sample.cpy"), expected, "the installed COBOL sample's copybook")
    # The manual page is where man looks.
    page = run("man", "-w", "travolen", env=env).stdout.strip()
    if page != "/usr/share/man/man1/travolen.1.gz":
        sys.exit(f"man -w travolen gives {page!r}")


if __name__ == "__main__":
    sys.exit(main())
