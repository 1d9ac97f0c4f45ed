"""Checks of the Debian package (called by ctest through
tests/support/runner.py). package: made by CPack from the build, lintian finds no error
in it, dpkg -i installs it on this machine, the installed command converts
an example form and the installed COBOL sample builds against the installed
library and converts it too (both give the expected copybook), and dpkg
--purge removes every file again.

    --build BUILD-DIR --examples EXAMPLES-DIR --work WORK-DIR

Installing changes the machine, so one run at a time holds a lock while the
package is installed; the package is removed whatever happens."""
import fcntl
import glob
import os
import shutil
import subprocess
import time

from runner import Failure

PACKAGE = "travolen"
LOCK = "/tmp/travolen-deb-test.lock"


def _run(*command, check=True, **kwargs):
    done = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if check and done.returncode != 0:
        raise Failure(f"failed ({done.returncode}): {' '.join(command)}\n{done.stdout}{done.stderr}")
    return done


def dpkg(*arguments):
    # Another dpkg or apt on the machine holds dpkg's own lock for a while.
    for _ in range(60):
        done = _run("dpkg", *arguments, check=False)
        if done.returncode == 0 or "lock" not in done.stderr:
            return done
        time.sleep(2)
    return done


def installed():
    done = _run("dpkg-query", "-W", "-f=${Status}", PACKAGE, check=False)
    return done.returncode == 0 and "install ok installed" in done.stdout


def expect_same_bytes(got_path, expected_path, what):
    with open(got_path, "rb") as got, open(expected_path, "rb") as expected:
        if got.read() != expected.read():
            raise Failure(f"{what} differs from {expected_path}: see {got_path}")


def package(o):
    build, examples, work = o.one("build"), o.one("examples"), o.one("work")
    if os.geteuid() != 0:
        print("SKIPPED: the package test installs with dpkg -i and needs root")
        return
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    _run("cpack", "-G", "DEB", "-B", work, "--config", os.path.join(build, "CPackConfig.cmake"))
    debs = glob.glob(os.path.join(work, "*.deb"))
    if len(debs) != 1:
        raise Failure(f"cpack made {debs}, not one .deb")
    deb = debs[0]

    fields = _run("dpkg-deb", "--field", deb, "Package", "Depends").stdout
    for wanted in ("Package: travolen", "libc6", "libstdc++6"):
        if wanted not in fields:
            raise Failure(f"the package's control lacks {wanted!r}:\n{fields}")

    lint = _run("lintian", "--tag-display-limit", "0", deb, check=False)
    tags = [line for line in lint.stdout.splitlines() if line[:2] in ("E:", "W:", "I:")]
    for line in tags:
        print("lintian:", line)
    errors = [line for line in tags if line.startswith("E:")]
    if errors or lint.returncode != 0:
        raise Failure(f"lintian reports errors (exit {lint.returncode}):\n{lint.stdout}{lint.stderr}")

    with open(LOCK, "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            done = dpkg("-i", deb)
            if done.returncode != 0 or not installed():
                raise Failure(f"dpkg -i {deb} failed:\n{done.stdout}{done.stderr}")
            files = _run("dpkg-query", "-L", PACKAGE).stdout.splitlines()
            check_installed(files, examples, work)
        finally:
            removed = dpkg("--purge", PACKAGE)
        if removed.returncode != 0 or installed():
            raise Failure(f"dpkg --purge {PACKAGE} failed:\n{removed.stdout}{removed.stderr}")
    left = [f for f in files if os.path.lexists(f) and not os.path.isdir(f)]
    if left:
        raise Failure(f"dpkg --purge left files behind: {left}")
    print(f"{os.path.basename(deb)}: installed, used and removed; lintian: {len(errors)} errors")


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
        raise Failure(f"{source} gives no cobc line in its header")
    return " ".join(words)


def check_installed(files, examples, work):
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
            raise Failure(f"the package does not install {path}")
    form = "/usr/share/doc/travolen/examples/order-entry.json"
    expected = os.path.join(examples, "expected", "order-entry.fixed.cpy")
    # The installed command, found on PATH, with the libraries from /usr/lib.
    env = dict(os.environ, PATH="/usr/bin:/bin")
    env.pop("LD_LIBRARY_PATH", None)
    out = os.path.join(work, "command.cpy")
    _run("travolen", "-o", out, form, env=env)
    expect_same_bytes(out, expected, "the installed command's copybook")
    # The installed COBOL sample, built by the line its header gives, for
    # the prefix /usr.
    sample = os.path.join(work, "convert")
    source = "/usr/share/doc/travolen/examples/cobol/convert.cob"
    build_line = header_build_line(source).replace("/usr/local/", "/usr/")
    _run(*build_line.split(), "-o", sample, cwd=os.path.dirname(source), env=env)
    with open(os.path.join(work, "sample.cpy"), "w") as sample_out:
        subprocess.run([sample, form], stdout=sample_out, env=env, check=True)
    expect_same_bytes(os.path.join(work, "sample.cpy"), expected, "the installed COBOL sample's copybook")
    # The manual page is where man looks.
    page = _run("man", "-w", "travolen", env=env).stdout.strip()
    if page != "/usr/share/man/man1/travolen.1.gz":
        raise Failure(f"man -w travolen gives {page!r}")


