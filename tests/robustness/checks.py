"""The travolen command in shared folders and under limits (called by ctest
through tests/support/runner.py): links, FIFOs and devices planted by
another user, a form that an output would replace, a limit on threads,
signals at any moment, names that would break the record, and sizes too
large for a compiler.

Every check takes --command (the program), --examples (the examples folder)
and --scratch (a folder of its own)."""
import os
import random
import re
import shutil
import signal
import stat
import subprocess
import tempfile
import time
import zlib
from pathlib import Path

from runner import Failure, fresh_folder, run, text

# Each example form and its record with the default options.
RECORDS = {
    "order-entry": "order-entry.fixed.cpy",
    "customer-inquiry": "customer-inquiry.fixed.cpy",
    "sales-report": "sales-report.mode2.cpy",
    "shipment-tracking": "shipment-tracking.fixed.cpy",
    "stock-inquiry": "stock-inquiry.fixed.cpy",
}


def setup(o):
    return o.one("command"), Path(o.one("examples")), fresh_folder(o.one("scratch"))


def expected(examples, name):
    return (examples / "expected" / RECORDS[name]).read_bytes()


def named(record, name):
    """The record with its 01 entry named NAME: the first line of 80
    columns, as the fixed format writes it."""
    first, rest = record.split(b"\n", 1)
    return (b"       01  " + name + b".").ljust(80) + b"\n" + rest


def fail_all(faults):
    if faults:
        raise Failure("\n".join(faults))


def others_can_reach(path):
    """Whether a user other than the owner can pass through every folder
    down to path (a checkout in a private home folder, or below a folder
    made by mktemp -d, cannot be reached)."""
    return all(os.stat(folder).st_mode & stat.S_IXOTH for folder in Path(path).resolve().parents)


def shared_folder(scratch):
    """A world-writable sticky folder that the user nobody can reach."""
    os.chmod(scratch, 0o755)
    shared = scratch / "shared"
    shared.mkdir()
    os.chmod(shared, 0o1777)
    return shared


def as_nobody(*command):
    """Runs command as the user nobody (the test runs as root)."""
    subprocess.run(["setpriv", "--reuid", "nobody", "--regid", "nogroup", "--clear-groups", *command], check=True)


def needs_root_and_setpriv():
    if os.geteuid() != 0 or shutil.which("setpriv") is None:
        print("SKIPPED: needs root and setpriv to act as another user")
        return False
    return True


def planted_links(o):
    """Another user plants a link, FIFO or device link as NAME.cpy in a
    shared folder: --output-dir replaces the entry itself with the record,
    never writing through it; the file the link leads to is untouched and
    nothing is made where a dangling link points. -o follows a link as the
    system does for the user: with fs.protected_symlinks the system refuses
    another user's link in a sticky folder, and so does the command."""
    if not needs_root_and_setpriv():
        return
    travolen, examples, scratch = setup(o)
    # The shared folder lies where nobody can reach it: in the scratch
    # folder, unless a folder above that is private.
    base = scratch if others_can_reach(scratch) else Path(tempfile.mkdtemp(prefix="travolen-shared-"))
    try:
        planted_links_in(travolen, examples, scratch, base)
    finally:
        if base != scratch:
            shutil.rmtree(base, ignore_errors=True)


def planted_links_in(travolen, examples, scratch, base):
    record = expected(examples, "order-entry")
    faults = []
    private = scratch / "private"
    private.mkdir(mode=0o700)
    victim = private / "victim"
    elsewhere = scratch / "elsewhere"
    elsewhere.mkdir()
    os.chmod(elsewhere, 0o777)

    # name | what nobody plants at shared/order-entry.cpy (a shell command)
    cases = [
        ("link to another user's file", f"ln -s {victim} order-entry.cpy"),
        ("dangling link", f"ln -s {elsewhere}/made-through-link order-entry.cpy"),
        ("FIFO", "mkfifo order-entry.cpy"),
        ("link to a device", "ln -s /dev/zero order-entry.cpy"),
    ]
    for name, plant in cases:
        shutil.rmtree(base / "shared", ignore_errors=True)
        shared = shared_folder(base)
        victim.write_bytes(b"secret\n")
        os.chmod(victim, 0o600)
        if (elsewhere / "made-through-link").exists():
            (elsewhere / "made-through-link").unlink()
        as_nobody("sh", "-c", f"cd {shared} && {plant}")
        try:
            done = subprocess.run([travolen, "--output-dir", shared, "order-entry.json"], cwd=examples,
                                  stdin=subprocess.DEVNULL, capture_output=True, timeout=20)
        except subprocess.TimeoutExpired:
            faults.append(f"{name}: the command hangs")
            continue
        entry = shared / "order-entry.cpy"
        if done.returncode != 0:
            faults.append(f"{name}: exit {done.returncode}: {text(done.stderr)}")
        if victim.read_bytes() != b"secret\n" or stat.S_IMODE(victim.stat().st_mode) != 0o600:
            faults.append(f"{name}: the file the link leads to was written")
        if (elsewhere / "made-through-link").exists():
            faults.append(f"{name}: a file was made where the dangling link points")
        if entry.is_symlink() or not entry.is_file() or entry.read_bytes() != record:
            faults.append(f"{name}: {entry} is not the record as a regular file")
        left = [p.name for p in shared.iterdir() if p.name != "order-entry.cpy"]
        if left:
            faults.append(f"{name}: left in the folder: {left}")

    # -o through another user's link in a sticky folder.
    if Path("/proc/sys/fs/protected_symlinks").read_text().strip() == "1":
        shutil.rmtree(base / "shared", ignore_errors=True)
        shared = shared_folder(base)
        victim.write_bytes(b"secret\n")
        as_nobody("ln", "-s", str(victim), str(shared / "out.cpy"))
        status, _, err = run([travolen, "-o", shared / "out.cpy", "order-entry.json"], cwd=examples)
        if status != 1 or b"Permission denied" not in err:
            faults.append(f"-o through another user's link: exit {status}, expected 1 (refused): {text(err)}")
        if victim.read_bytes() != b"secret\n":
            faults.append("-o through another user's link: the file the link leads to was written")
    else:
        print("fs.protected_symlinks is off: -o through another user's link not tried")
    fail_all(faults)


def form_is_output(o):
    """-o or --output-dir that would replace a form being read is refused
    before anything is written: the form keeps its bytes."""
    travolen, examples, scratch = setup(o)
    form_bytes = (examples / "order-entry.json").read_bytes()
    faults = []
    # name | files to make (name: None is a copy of the form, else a link to it) | arguments
    cases = [
        ("-o the form itself", {"f.json": None}, ["-o", "f.json", "f.json"]),
        ("-o a link to the form", {"f.json": None, "link.cpy": "f.json"}, ["-o", "link.cpy", "f.json"]),
        ("the form through a link is -o", {"f.json": None, "link.json": "f.json"}, ["-o", "f.json", "link.json"]),
        ("-o a hard link to the form", {"f.json": None, "hard.cpy": "hard"}, ["-o", "hard.cpy", "f.json"]),
        ("--output-dir over a form saved as NAME.cpy", {"f.cpy": None}, ["--output-dir", ".", "f.cpy"]),
        ("--output-dir over one form of a batch", {"g.json": None, "f.cpy": None},
         ["--output-dir", ".", "g.json", "f.cpy"]),
    ]
    for name, files, arguments in cases:
        folder = fresh_folder(scratch / "case")
        for file, link in files.items():
            if link is None:
                (folder / file).write_bytes(form_bytes)
            elif link == "hard":
                os.link(folder / "f.json", folder / file)
            else:
                os.symlink(link, folder / file)
        before = {p.name: p.read_bytes() for p in folder.iterdir()}
        status, out, err = run([travolen, *arguments], cwd=folder)
        if status != 2 or not err.startswith(b"travolen: ") or b"is the form file" not in err:
            faults.append(f"{name}: exit {status}, expected 2 with the form named: {text(err)}")
        after = {p.name: p.read_bytes() for p in folder.iterdir()}
        if after != before:
            faults.append(f"{name}: the folder changed: {sorted(before)} -> {sorted(after)}")
    fail_all(faults)


def thread_limit(o):
    """Under a limit on the user's processes a batch on more threads than
    can start converts every form all the same, on the threads there are,
    and says so once."""
    if not needs_root_and_setpriv() or shutil.which("prlimit") is None:
        print("SKIPPED: needs root, setpriv and prlimit")
        return
    travolen, examples, scratch = setup(o)
    if not (others_can_reach(travolen) and others_can_reach(scratch / "out")):
        print(f"SKIPPED: another user cannot reach {travolen} or {scratch} (a folder above is private)")
        return
    os.chmod(scratch, 0o777)
    out = scratch / "out"
    # The limit counts every process of the user, so the run takes a user
    # of its own (a number no account has, one for each build folder): a
    # process of nobody's from another test at the same moment would take
    # one of the few it may start.
    user = str(61000 + zlib.crc32(str(scratch).encode()) % 3000)
    faults = []
    for limit in (1, 3):
        shutil.rmtree(out, ignore_errors=True)
        forms = [f"{name}.json" for name in RECORDS]
        command = ["setpriv", "--reuid", user, "--regid", user, "--clear-groups",
                   "prlimit", f"--nproc={limit}", travolen, "-j", "8", "--output-dir", out, *forms]
        # LeakSanitizer needs a thread of its own at the end, which the limit
        # does not leave (the leak check is not what this test is about).
        status, stdout, err = run(command, cwd=examples,
                                  env={"TMPDIR": str(scratch), "ASAN_OPTIONS": "detect_leaks=0"})
        where = f"--nproc={limit}"
        if status != 0:
            faults.append(f"{where}: exit {status}, expected 0: {text(err)}")
        lines = err.decode("utf-8", "replace").splitlines()
        if len(lines) != 1 or "threads could be started" not in lines[0]:
            faults.append(f"{where}: expected one line on the threads started, got {lines}")
        for name in RECORDS:
            written = out / f"{name}.cpy"
            if not written.exists() or written.read_bytes() != expected(examples, name):
                faults.append(f"{where}: {written.name} is not the record")
        left = sorted(p.name for p in out.iterdir() if p.suffix != ".cpy") if out.exists() else []
        if left:
            faults.append(f"{where}: left behind: {left}")
    fail_all(faults)


def signals(o):
    """SIGINT, SIGTERM and SIGHUP at many moments of a run, from a program
    that does not ignore them: nothing is left in the temporary folder or
    beside the output, and an old output is either as it was or the whole
    record. For "-", --record-name, -o and a batch on 64 threads."""
    travolen, examples, scratch = setup(o)
    tmp = scratch / "tmp"
    out = scratch / "out"
    form = examples / "order-entry.json"
    record = expected(examples, "order-entry")
    renamed = named(record, b"ORDER-SCREEN")
    batch = scratch / "batch"
    batch.mkdir()
    # 128 forms: copies of the examples under names of their own.
    for i in range(128):
        name = list(RECORDS)[i % len(RECORDS)]
        shutil.copyfile(examples / f"{name}.json", batch / f"f{i:03}.json")
    batch_forms = sorted(str(p) for p in batch.iterdir())

    # name | arguments | standard input | the output file and its whole record
    modes = [
        ("standard input", ["--output-dir", out, "-"], form, out / "stdin.cpy",
         named(record, b"stdin")),
        ("--record-name", ["--record-name", "ORDER-SCREEN", "-o", out / "r.cpy", form], None, out / "r.cpy",
         renamed),
        ("-o", ["-o", out / "r.cpy", form], None, out / "r.cpy", record),
        ("-j 64 batch", ["-j", "64", "--output-dir", out, *batch_forms], None, None, None),
        # The file is made where the link leads: it is there whole or not at all.
        ("-o through a link to no file", ["-o", out / "link.cpy", form], None, out / "made.cpy", record),
    ]
    through_link = "-o through a link to no file"

    def default_signals():
        for s in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            signal.signal(s, signal.SIG_DFL)

    faults = []
    rng = random.Random(19)
    ending = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP]
    for name, arguments, stdin, output, whole in modes:
        # How long one run takes, so that the signals fall all over it.
        fresh_folder(tmp)
        fresh_folder(out)
        if name == through_link:
            (out / "link.cpy").symlink_to("made.cpy")
        began = time.monotonic()
        run([travolen, *arguments], cwd=examples, stdin=stdin, env={"TMPDIR": str(tmp)})
        span = max(time.monotonic() - began, 0.005)
        runs = 0
        deadline = time.monotonic() + 2.5
        while time.monotonic() < deadline:
            fresh_folder(tmp)
            fresh_folder(out)
            if name == through_link:
                (out / "link.cpy").symlink_to("made.cpy")
            elif output is not None:
                output.write_bytes(b"old\n")
            sig = ending[runs % 3]
            with open(stdin if stdin else os.devnull, "rb") as given:
                process = subprocess.Popen([str(a) for a in [travolen, *arguments]], cwd=examples, stdin=given,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                           env={**os.environ, "TMPDIR": str(tmp)}, preexec_fn=default_signals)
                time.sleep(rng.uniform(0, span * 1.2))
                process.send_signal(sig)
                status = process.wait()
            runs += 1
            where = f"{name}, {signal.Signals(sig).name} after {runs} runs"
            if status not in (0, -sig):
                faults.append(f"{where}: ended with status {status}")
            left = sorted(p.name for p in tmp.iterdir())
            if left:
                faults.append(f"{where}: left in the temporary folder: {left}")
            strays = sorted(p.name for p in out.iterdir() if ".tmp-" in p.name)
            if strays:
                faults.append(f"{where}: temporary files left: {strays}")
            if name == through_link:
                if output.exists() and output.read_bytes() != whole:
                    faults.append(f"{where}: {output.name} holds {output.stat().st_size} bytes, not the whole record")
            elif output is not None and output.read_bytes() not in (b"old\n", whole):
                faults.append(f"{where}: {output.name} is neither the old file nor the whole record")
            if len(faults) > 5:
                break
        print(f"{name}: {runs} runs, signals over {span * 1000:.0f} ms")
    fail_all(faults)


def names(o):
    """A file name that gives no data-name names the record FORM-RECORD,
    with a warning; a prefix, record name or dialect with a control
    character is refused on one line, the character escaped; no line of a
    record is broken."""
    travolen, examples, scratch = setup(o)
    record = expected(examples, "stock-inquiry")
    fallback = named(record, b"FORM-RECORD")
    form = (examples / "stock-inquiry.json").read_bytes()
    faults = []
    # name | form file name (bytes) | options | the file as the warning shows it
    fallbacks = [
        ("a backslash before the period", b"x\\.json", [], b"x\\.json"),
        ("a newline in the name", b"a\nb.json", [], b"a\\nb.json"),
        ("only an extension", b".json", [], b".json"),
        ("not text of the locale, utf-8-le", b"\xff\xfe.json", ["-e", "utf-8-le"], b"\\xFF\\xFE.json"),
    ]
    for name, file, options, shown in fallbacks:
        folder = fresh_folder(scratch / "case")
        with open(os.fsencode(folder) + b"/" + file, "wb") as made:
            made.write(form)
        status, out, err = run([travolen, *options, os.fsdecode(file)], cwd=folder)
        want = b"travolen: warning: " + shown + b": "
        if status != 0 or not err.startswith(want) or b"the record is named FORM-RECORD" not in err \
                or err.count(b"\n") != 1:
            faults.append(f"{name}: exit {status}, expected 0 and one warning beginning {want!r}: {err!r}")
        if out != fallback:
            faults.append(f"{name}: the record is not the form's record named FORM-RECORD:\n{text(out)}")
    # A name of bytes that are no UTF-8, written as they are with -e utf-8:
    # a finding of the check, an error with --strict, as --layout=json
    # refuses it.
    folder = fresh_folder(scratch / "case")
    with open(os.fsencode(folder) + b"/\xff.json", "wb") as made:
        made.write(form)
    for options, want in ((["--strict"], 1), (["--layout=json"], 1)):
        status, out, err = run([travolen, *options, os.fsdecode(b"\xff.json")], cwd=folder)
        if status != want or b"not valid text of" not in err or (out and options == ["--strict"]):
            faults.append(f"a name of invalid UTF-8, {options}: exit {status}, expected {want}: {err!r}")
    # The finding quotes such a record name with the invalid byte escaped, so
    # that the message itself is valid UTF-8 and one line.
    with open(os.fsencode(folder) + b"/a\xffb.json", "wb") as made:
        made.write(form)
    status, out, err = run([travolen, "--strict", os.fsdecode(b"a\xffb.json")], cwd=folder)
    want = (b'a\\xFFb.json: error: record "a\\xFFb": the data-name is not valid text of the record\'s '
            b'encoding (-e); ')
    if status != 1 or not err.startswith(want) or err.count(b"\n") != 1 or b"\xff" in err:
        faults.append(f"a record name of invalid UTF-8: exit {status}, expected 1 and one line beginning "
                      f"{want!r}: {err!r}")
    # name | options | what the one line must hold
    refusals = [
        ("prefix with a newline", ["--prefix", "A\nB"], b"control character"),
        ("record name with a control character", ["--record-name", "A\x01B"], b"\"A\\x01B\""),
        ("dialect with a newline", ["--dialect", "x\ny"], b"\"x\\ny\""),
        ("dialect of invalid bytes", ["--dialect", os.fsdecode(b"\xff")], b"\"\\xFF\""),
    ]
    for name, options, shown in refusals:
        status, out, err = run([travolen, *options, "stock-inquiry.json"], cwd=examples)
        first = err.split(b"\n")[0]
        if status != 2 or shown not in first or not err.startswith(b"travolen: ") or b"\nusage: " not in err:
            faults.append(f"{name}: exit {status}, expected 2 and {shown!r} on the first line: {err!r}")
        if out:
            faults.append(f"{name}: a refused call wrote {out!r}")
    fail_all(faults)


def refusal_lines(o):
    """Each fault of a refused form is told on a line of its own at its
    place, the file shown as given with its control characters escaped (a
    newline in a folder's name breaks no line); past 20 faults a last line
    says that more follow, at the 21st."""
    travolen, examples, scratch = setup(o)
    refused = b" (detail -48: the form definition file was refused)\n"
    folder = scratch / "a\nb"
    folder.mkdir()
    (folder / "two.json").write_text('{"items": [{"level": 0}, {"level": 1, "colour": 2, "length": 1}]}')
    # Item N on line N + 1.
    (scratch / "many.json").write_text('{"items": [\n' + ",\n".join(['{"level": 0}'] * 25) + "]}")
    many = b"".join(b'many.json:%d:11: error: item %d: "level" must be 1 to 255' % (i + 1, i) + refused
                    for i in range(1, 21))
    # form file | standard error, worked by hand
    cases = [
        ("a\nb/two.json", b'a\\nb/two.json:1:22: error: item 1: "level" must be 1 to 255' + refused +
         b'a\\nb/two.json:1:39: error: item 2: unknown key "colour"' + refused),
        ("many.json", many + b"many.json:22:11: error: more faults follow; reading stopped after the first 20" +
         refused),
    ]
    faults = []
    for form, want in cases:
        status, out, err = run([travolen, form], cwd=scratch)
        if status != 1 or err != want or out:
            faults.append(f"{form!r}: exit {status}, expected 1 and\n{text(want)}got\n{text(err)}")
    fail_all(faults)


def record_too_large(o):
    """Five groups nested with OCCURS 65535 make a record no compiler takes:
    the check tells it at the entry that passes 268,435,456 bytes (G4:
    65535 x 65535 = 4,294,836,225 bytes), --strict refuses it, and --layout
    prints no size at all rather than one that wrapped."""
    travolen, examples, scratch = setup(o)
    form = scratch / "big.json"
    form.write_text('{"record": "BIG", "items": [\n'
                    ' {"id": "G1", "level": 1, "class": "group", "occurs": 65535},\n'
                    ' {"id": "G2", "level": 2, "class": "group", "occurs": 65535},\n'
                    ' {"id": "G3", "level": 3, "class": "group", "occurs": 65535},\n'
                    ' {"id": "G4", "level": 4, "class": "group", "occurs": 65535},\n'
                    ' {"id": "G5", "level": 5, "class": "group", "occurs": 65535},\n'
                    ' {"id": "X", "level": 6, "length": 1}]}\n')
    finding = rb'^big\.json:5:\d+: %s: item 4 \(id "G4"\): the entry G4 is longer than 268435456 bytes'
    faults = []
    # options | exit | standard error pattern | standard output must hold a record
    cases = [
        ([], 0, finding % b"warning", True),
        (["--strict"], 1, finding % b"error", False),
        (["--layout"], 1, finding % b"warning", False),
        (["--layout=json"], 1, finding % b"warning", False),
    ]
    for options, want, pattern, has_record in cases:
        status, out, err = run([travolen, *options, "big.json"], cwd=scratch)
        where = " ".join(options) or "no options"
        if status != want or not re.search(pattern, err):
            faults.append(f"{where}: exit {status}, expected {want} with the finding: {text(err)}")
        if has_record != out.startswith(b"       01  big."):
            faults.append(f"{where}: standard output: {text(out[:200])}")
        if re.search(rb"18441114638599454721|record big, \d", out):
            faults.append(f"{where}: a size was printed: {text(out[:200])}")
    fail_all(faults)


def long_path(o):
    """A form path of more than 2,000 bytes keeps the reason of its failure:
    the message shows the whole path given, the reason and the detail."""
    travolen, examples, scratch = setup(o)
    folder = Path("/".join(["d" * 200] * 11))
    (scratch / folder).mkdir(parents=True)
    (scratch / folder / "cut.json").write_text("{\n")
    shutil.copyfile(examples / "stock-inquiry.json", scratch / folder / "stock-inquiry.json")
    faults = []
    # form file | what the message must say after the path
    cases = [
        ("missing.json", rb": error: cannot open: No such file or directory \(detail -20: [^\n]*\)\n\Z"),
        ("cut.json", rb":2:1: error: [^\n]+ \(detail -20: [^\n]*\)\n\Z"),
    ]
    for form, reason in cases:
        path = f"{folder}/{form}"
        status, out, err = run([travolen, path], cwd=scratch)
        if status != 1 or not err.startswith(path.encode()) or not re.search(reason, err[len(path):]):
            faults.append(f"{form}: exit {status}, expected 1 with the path and the reason: ...{text(err[-300:])}")
    status, out, err = run([travolen, f"{folder}/stock-inquiry.json"], cwd=scratch)
    if status != 0 or out != named(expected(examples, "stock-inquiry"), b"stock-inquiry") or err:
        faults.append(f"a form at a long path: exit {status}: {text(err[-300:])}")
    fail_all(faults)
