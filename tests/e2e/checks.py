"""End-to-end checks of the travolen command (called by ctest through
tests/support/runner.py). The command is given as --command words: an
emulator (Wine) first when cross-compiling, then the program."""
import json
import re
import shutil
from pathlib import Path

import cobol
from runner import Failure, fresh_folder, matches, run, same_bytes, text


def case(o):
    """Runs the command once and checks what it did, byte for byte.

    --workdir DIR --exit N --scratch DIR, and optionally --expected FILE,
    --out 1 (the command gets "-o SCRATCH/record.cpy"), --old TEXT (written
    there before the run), --stderr PATTERN, --stderr-empty 1,
    --stdout PATTERN, --lines N (a failure's lines on standard error, one a
    fault; 1 unless given); the command's arguments follow "--".

    With --out, on success the output file must equal EXPECTED and standard
    output must be empty; on failure the file must be absent (or still hold
    OLD) and no temporary file may be left beside it. Without --out standard
    output must equal EXPECTED when EXPECTED is given."""
    command = o.many("command")
    arguments = o["args"]
    expect_exit = int(o.one("exit"))
    scratch = Path(o.one("scratch"))
    scratch.mkdir(parents=True, exist_ok=True)
    expected = o.one("expected", "")
    out = scratch / "record.cpy" if o.flag("out") else None
    old = o.many("old")[-1] if "old" in o else None

    if out:
        for leftover in [out, *scratch.glob("record.cpy.tmp*")]:
            if leftover.exists():
                leftover.unlink()
        if old is not None:
            out.write_bytes(old.encode())
        arguments = ["-o", str(out), *arguments]

    status, stdout, stderr = run([*command, *arguments], cwd=o.one("workdir"))
    (scratch / "stdout").write_bytes(stdout)
    (scratch / "stderr").write_bytes(stderr)

    failures = []
    if status != expect_exit:
        failures.append(f"exit status {status}, expected {expect_exit}")
    if "stderr" in o and not matches(o.one("stderr"), stderr):
        failures.append(f'standard error does not match "{o.one("stderr")}"')
    if o.flag("stderr-empty") and stderr != b"":
        failures.append("standard error is not empty")
    if "stdout" in o and not matches(o.one("stdout"), stdout):
        failures.append(f'standard output does not match "{o.one("stdout")}"')

    # Error and warning messages are one line each.
    if expect_exit != 0 and not stderr.endswith(b"\n"):
        failures.append("standard error does not end its message with a newline")
    lines = stderr.count(b"\n")
    expect_lines = int(o.one("lines", "1"))
    if expect_exit == 1 and lines != expect_lines:
        failures.append(f"standard error holds {lines} lines, expected {expect_lines}")

    def compare_bytes(actual, what):
        if not same_bytes(actual, expected):
            failures.append(f"{what} differs from {expected} (kept as {scratch}/actual)")
            shutil.copyfile(actual, scratch / "actual")

    if out:
        leftovers = sorted(str(p) for p in scratch.glob("record.cpy.tmp*"))
        if leftovers:
            failures.append(f"temporary files left behind: {leftovers}")
        if status == 0:
            if stdout != b"":
                failures.append("standard output is not empty with -o")
            if not out.exists():
                failures.append(f"{out} was not written")
            elif expected:
                compare_bytes(out, "the output file")
        elif old is not None:
            if not out.exists():
                failures.append(f"{out} was removed by a failed run")
            elif out.read_bytes() != old.encode():
                failures.append(f"{out} was changed by a failed run")
        elif out.exists():
            failures.append(f"{out} exists after a failed run")
    elif expected:
        compare_bytes(scratch / "stdout", "standard output")
    elif status != 0 and stdout != b"":
        failures.append("a failed run wrote to standard output")

    if failures:
        shown = " ".join(arguments)
        raise Failure(f"travolen {shown}:\n  " + "\n  ".join(failures) +
                      f"\nstandard error was:\n{text(stderr)}")


def batch(o):
    """Several forms in one call, checked against one call per form.

    - a folder of forms with --output-dir gives the same files as one call
      per form with -o, on one thread and on several;
    - a failing form in the middle leaves the others written, leaves a file
      of its own name as it was, and exits 1;
    - "-" with --record-name gives the same copybook as the file; so does the
      file with --record-name;
    - many forms to standard output give the records one after another, the
      same bytes on one thread and on eight, and the same as one call per
      form.
    --examples DIR --bad DIR --scratch DIR."""
    command = o.many("command")
    examples = Path(o.one("examples"))
    bad = Path(o.one("bad"))
    scratch = fresh_folder(o.one("scratch"))
    failures = []

    def call(out, *arguments, stdin=None):
        """Runs the command in the examples folder; standard output goes to
        out, standard error to out.err."""
        status, stdout, stderr = run([*command, *arguments], cwd=examples, stdin=stdin)
        Path(out).write_bytes(stdout)
        Path(f"{out}.err").write_bytes(stderr)
        return status

    def expect_same(what, expected, actual):
        if not same_bytes(expected, actual):
            failures.append(f"{what}: {actual} differs from {expected}")

    def expect_status(what, expected, actual, out):
        if actual != expected:
            err = text(Path(f"{out}.err").read_bytes())
            failures.append(f"{what}: exit {actual}, expected {expected}: {err}")

    forms = ["customer-inquiry", "order-entry", "sales-report", "shipment-tracking", "stock-inquiry"]

    # One call per form: the expected copybooks.
    single = scratch / "single"
    single.mkdir()
    for f in forms:
        status = call(single / f"{f}.out", "-o", single / f"{f}.cpy", f"{f}.json")
        expect_status(f"single {f}", 0, status, single / f"{f}.out")

    # The folder in one call, on one thread and on several.
    form_files = [f"{f}.json" for f in forms]
    for jobs in (1, 4):
        folder = scratch / f"batch-j{jobs}"
        printed = scratch / f"batch-j{jobs}.out"
        status = call(printed, "-j", jobs, "--output-dir", folder, *form_files)
        expect_status(f"batch -j {jobs}", 0, status, printed)
        if printed.stat().st_size != 0:
            failures.append(f"batch -j {jobs}: printed on standard output with --output-dir")
        for f in forms:
            expect_same(f"batch -j {jobs} {f}", single / f"{f}.cpy", folder / f"{f}.cpy")
        written = sorted(p.name for p in folder.iterdir()) if folder.is_dir() else []
        if len(written) != 5:
            failures.append(f"batch -j {jobs}: {len(written)} files in {folder}: {written}")

    # A failing form in the middle: the others are written, its own file stays.
    folder = scratch / "mixed"
    folder.mkdir()
    (folder / "no-items.cpy").write_bytes(b"old text\n")
    status = call(scratch / "mixed.out", "--output-dir", folder, "order-entry.json", bad / "no-items.json",
                  "missing-form.json", "stock-inquiry.json")
    expect_status("failing form in the middle", 1, status, scratch / "mixed.out")
    expect_same("failing form: order-entry", single / "order-entry.cpy", folder / "order-entry.cpy")
    expect_same("failing form: stock-inquiry", single / "stock-inquiry.cpy", folder / "stock-inquiry.cpy")
    if (folder / "no-items.cpy").read_bytes() != b"old text\n":
        failures.append("failing form: no-items.cpy was replaced")
    if (folder / "missing-form.cpy").exists():
        failures.append("failing form: missing-form.cpy was written")
    leftovers = sorted(str(p) for p in folder.glob("*.tmp*"))
    if leftovers:
        failures.append(f"failing form: temporary files left: {leftovers}")
    err = (scratch / "mixed.out.err").read_bytes()
    if (not matches(r"no-items\.json: error: [^\n]*\(detail -24\)", err) or
            not matches(r"missing-form\.json: error: cannot open", err)):
        failures.append(f"failing form: standard error does not name both failed forms: {text(err)}")

    # Standard input, and a file, with --record-name.
    status = call(scratch / "stdin.cpy", "--record-name", "order-entry", "-", stdin=examples / "order-entry.json")
    expect_status("stdin with --record-name", 0, status, scratch / "stdin.cpy")
    expect_same("stdin with --record-name", single / "order-entry.cpy", scratch / "stdin.cpy")
    call(scratch / "renamed.cpy", "--record-name", "order-entry", "stock-inquiry.json")
    renamed = (scratch / "renamed.cpy").read_bytes()
    stock = (single / "stock-inquiry.cpy").read_bytes()
    stock = stock.replace(b"01  stock-inquiry.  ", b"01  order-entry.    ")
    if renamed != stock:
        failures.append("--record-name on a file: the record is not the file's with the other name")
    # A form read from standard input is reported as <stdin>, not by the private path.
    status = call(scratch / "stdin-bad.out", "-", stdin=bad / "syntax.json")
    expect_status("stdin syntax error", 1, status, scratch / "stdin-bad.out")
    err = (scratch / "stdin-bad.out.err").read_bytes()
    if not matches(r"^<stdin>:[0-9]+:[0-9]+: error: [^\n]*\(detail -20: ", err):
        failures.append(f"stdin syntax error: not reported at <stdin>:LINE:COLUMN: {text(err)}")

    # The layout beside the record: the copybook written, the table printed.
    status = call(scratch / "layout-o.txt", "--layout", "-o", scratch / "layout-o.cpy", "order-entry.json")
    expect_status("--layout -o", 0, status, scratch / "layout-o.txt")
    expect_same("--layout -o", single / "order-entry.cpy", scratch / "layout-o.cpy")
    status = call(scratch / "layout-dir.txt", "--layout", "--output-dir", scratch / "layout-dir", "order-entry.json",
                  "stock-inquiry.json")
    expect_status("--layout --output-dir", 0, status, scratch / "layout-dir.txt")
    expect_same("--layout --output-dir", single / "stock-inquiry.cpy", scratch / "layout-dir" / "stock-inquiry.cpy")
    one_table = (scratch / "layout-o.txt").read_bytes()
    two_tables = (scratch / "layout-dir.txt").read_bytes()
    if (not matches(r"^record order-entry, 264 bytes\n", one_table) or
            not matches(r"^record order-entry, 264 bytes\n.*\n\nrecord stock-inquiry, 77 bytes\n", two_tables)):
        failures.append(f"--layout beside the record: the tables are not printed: {text(two_tables)}")

    # Many forms to standard output: the records one after another, the same
    # bytes on one thread and on eight.
    many = [f"{f}.json" for _ in range(8) for f in forms]
    expected_text = b"".join((single / f"{f}.cpy").read_bytes() for _ in range(8) for f in forms)
    (scratch / "many.expected").write_bytes(expected_text)
    for jobs in (1, 8):
        status = call(scratch / f"many-j{jobs}.cpy", "-j", jobs, *many)
        expect_status(f"40 forms -j {jobs}", 0, status, scratch / f"many-j{jobs}.cpy")
        expect_same(f"40 forms -j {jobs}", scratch / "many.expected", scratch / f"many-j{jobs}.cpy")
        status = call(scratch / f"many-j{jobs}.json", "-j", jobs, "--layout=json", *many)
        expect_status(f"40 layouts -j {jobs}", 0, status, scratch / f"many-j{jobs}.json")
    expect_same("40 layouts, -j 1 against -j 8", scratch / "many-j1.json", scratch / "many-j8.json")
    try:
        layouts = json.loads((scratch / "many-j8.json").read_bytes())
    except ValueError as error:
        layouts = error
    if not isinstance(layouts, list) or len(layouts) != 40:
        count = len(layouts) if isinstance(layouts, list) else layouts
        failures.append(f"40 layouts: not one JSON array of 40 ({count})")
    else:
        last_length = layouts[39]["record"]["length"]
        if last_length != 77:  # stock-inquiry: 5+4 + 5+12 + 3 x (5+7) + 5+10
            failures.append(f"40 layouts: the last record is {last_length} bytes long, not 77")

    if failures:
        raise Failure("batch:\n" + "\n".join(failures))


def cobc(o):
    """Compiles a copybook inside a small program with cobc.

    --cobc PROGRAM --copybook FILE --scratch DIR [--long 1] [--refused 1]
    [--record DATA-NAME --expect-length N]. Without --record the program is
    only checked for syntax; with --refused cobc must refuse it. With it the program is built and run, and must
    print the byte length of the record, N."""
    scratch = Path(o.one("scratch"))
    scratch.mkdir(parents=True, exist_ok=True)
    flags = ["-ftext-column=250"] if o.flag("long") else []
    copybook = o.one("copybook")
    # The copybook is copied under a short name, so that the COPY statement
    # stays within the columns of the reference format whatever the path.
    shutil.copyfile(copybook, scratch / "record.cpy")
    if "record" not in o:
        status, said = cobol.syntax_check(o.one("cobc"), scratch, cobol.copy_program(["record.cpy"]), flags)
        if o.flag("refused") and not status:
            raise Failure(f"cobc accepts {copybook}, which the check warns that it cannot compile")
        if status and not o.flag("refused"):
            raise Failure(f"cobc rejects {copybook}:\n{said}")
        return

    record, expect_length = o.one("record"), o.one("expect-length")
    source = cobol.copy_program(["record.cpy"], storage="       01  RECORD-LENGTH PIC 9(5).\n",
                                statements=f"           MOVE LENGTH OF {record} TO RECORD-LENGTH\n"
                                           "           DISPLAY RECORD-LENGTH\n")
    (scratch / "check.cob").write_text(source)
    status, out, err = run([o.one("cobc"), "-x", *flags, "-o", scratch / "check", "check.cob"], cwd=scratch)
    if status:
        raise Failure(f"cobc cannot build a program with {copybook}:\n{text(out + err)}")
    status, out, err = run([scratch / "check"])
    printed = text(out + err).strip()
    if status or not re.fullmatch(f"0*{expect_length}", printed):
        raise Failure(f'record {record} of {copybook}: length printed "{printed}", expected {expect_length}')


def record_note(o):
    """The note at "record" when the record bears a name the command made up
    although the form names it: standard input without --record-name. A
    file the user named, a file whose name gives none (its warning says
    what to do), and every way the form's name or another is used, stay
    silent but for that warning.
    --examples DIR --scratch DIR."""
    command = o.many("command")
    examples = Path(o.one("examples"))
    scratch = fresh_folder(o.one("scratch"))
    (scratch / "national-names.json").write_text(
        '{"record": "R1", "national_names": true, "items": [{"id": "A", "level": 1, "length": 1}]}\n')
    (scratch / "no-record.json").write_text('{"items": [{"id": "A", "level": 1, "length": 1}]}\n')
    shutil.copy(examples / "order-entry.json", scratch / ".json")
    note = ('note: "record" names the record only with --form-names (which names the items by their "name" '
            'too); without it the record is named "{name}" (--record-name NAME names it otherwise)\n')
    order_entry = examples / "order-entry.json"
    fallback = ("travolen: warning: .json: the file's name gives no data-name; the record is named FORM-RECORD "
                "(name it with --record-name NAME)\n")
    # (what, arguments, standard input, exit status, standard error exactly)
    cases = [
        ("standard input", ["-"], order_entry, 0, "<stdin>:6:3: " + note.format(name="stdin")),
        ("the note is no finding under --strict", ["--strict", "-"], order_entry, 0,
         "<stdin>:6:3: " + note.format(name="stdin")),
        ("the name as written, prefix and all", ["--prefix", "WS", "-"], order_entry, 0,
         "<stdin>:6:3: " + note.format(name="WS-stdin")),
        ("a file whose name gives none", [".json"], None, 0, fallback),
        ("--form-names uses it", ["--form-names", "-"], order_entry, 0, ""),
        ("--record-name names the record", ["--record-name", "ORDER-SCREEN", "-"], order_entry, 0, ""),
        ("the form's national_names uses it", ["-"], scratch / "national-names.json", 0, ""),
        ("a form without record", ["-"], scratch / "no-record.json", 0, ""),
        ("a file the user named", [str(order_entry)], None, 0, ""),
    ]
    failures = []
    for what, arguments, stdin, expect_exit, expect_stderr in cases:
        status, stdout, stderr = run([*command, *arguments], cwd=scratch, stdin=stdin)
        got = stderr.decode("utf-8", "replace").replace("\r\n", "\n")
        if status != expect_exit or got != expect_stderr or not stdout:
            failures.append(f"{what}: exit {status} (expected {expect_exit}), standard error:\n{got}"
                            f"expected:\n{expect_stderr}")
    if failures:
        raise Failure("\n".join(failures))
