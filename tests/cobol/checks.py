"""Checks of the COBOL copybook of the control block and of the GnuCOBOL
sample (called by ctest through tests/support/runner.py).

Building needs --cobc, --include-dir (where travolen.cpy is), --c-flags and
--link-flags (those of the library's build, so that a sanitizer build links
the program with the same run-time libraries as the library it loads) and
--scratch."""
import shlex
from pathlib import Path

from runner import Failure, matches, run, same_bytes, text


def cobc_build(o, source, program, *extra):
    scratch = Path(o.one("scratch"))
    scratch.mkdir(parents=True, exist_ok=True)
    passed = []
    for flag in shlex.split(o.one("c-flags", " ")):
        passed += ["-A", flag]
    for flag in shlex.split(o.one("link-flags", " ")):
        passed += ["-Q", flag]
    status, out, err = run([o.one("cobc"), "-x", "-I", o.one("include-dir"), *passed, *extra, source,
                            "-o", program], cwd=scratch)
    if status:
        raise Failure(f"cobc failed on {source}:\n{text(out + err)}")


def offsets(o):
    """--program-source built with -D BITS=--bits prints what --expected holds."""
    bits = o.one("bits")
    program = Path(o.one("scratch"), "offsets")
    cobc_build(o, o.one("program-source"), program, "-D", f"BITS={bits}")
    status, got, err = run([program])
    want = Path(o.one("expected")).read_bytes()
    if status or got != want:
        raise Failure(f"the copybook's layout ({bits}-bit) is\n{text(got)}{text(err)}\nnot\n{text(want)}")


def sample(o):
    """Builds the sample --program-source into --program, linked with
    -ltravolen from --library-dir. A static call, so that frreccr is resolved
    by the linker from -ltravolen instead of being looked up as a COBOL
    module at run time."""
    cobc_build(o, o.one("program-source"), o.one("program"), "-fstatic-call", "-L", o.one("library-dir"),
               "-ltravolen")


def sample_run(o):
    """Runs --program on --form with the options after "--"; its standard
    output, kept as --output, must equal --expected byte for byte."""
    output = Path(o.one("output"))
    output.unlink(missing_ok=True)
    status, out, err = run([o.one("program"), o.one("form"), *o["args"]])
    output.write_bytes(out)
    if status:
        raise Failure(f"the sample failed ({status}) on {o.one('form')} {' '.join(o['args'])}:\n{text(err)}")
    if not same_bytes(output, o.one("expected")):
        raise Failure(f"the sample wrote {output}, which differs from {o.one('expected')}")


def sample_refused(o):
    """Runs --program on --form, which the services refuse: exit 1 and the
    detail code on standard error, nothing on standard output."""
    status, out, err = run([o.one("program"), o.one("form")])
    if status != 1 or not matches(r"^convert: .*: detail -48\n\Z", err) or out != b"":
        raise Failure(f'a refused form gave exit {status}, output "{text(out)}" and\n{text(err)}')
