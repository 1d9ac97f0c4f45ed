"""Checks of the record check against the compiler (called by ctest through
tests/support/runner.py). Each prints "SKIPPED: ..." (the tests' skip
pattern) when cobc is missing, after the command's own checks have run."""
import re
import sys
from pathlib import Path
from types import SimpleNamespace

import cobol
from runner import Failure, fresh_folder, matches, run, text


def reserved_words(o):
    """The word list of one dialect agrees with cobc: every word of the list
    is one that `cobc -std=DIALECT --list-reserved` reports, every word that
    it reports as reserved outside any context is in the list, and the few
    that are left out on purpose are words cobc takes as a data-name.
    --cobc PROGRAM|"" --dialect NAME --list FILE --scratch DIR."""
    cobc, dialect, list_file = o.one("cobc", ""), o.one("dialect"), o.one("list")
    if not cobc:
        print(f"SKIPPED: cobc is not installed; the word list of {dialect} is not compared")
        return
    status, listing, _ = run([cobc, f"-std={dialect}", "--list-reserved"])
    if status:
        raise Failure(f"cobc -std={dialect} --list-reserved failed")

    # The listing: a header line, then "WORD   Yes|No [(Context sensitive)|(aliased ...)]",
    # then the obsolete context-sensitive words, then the internal registers.
    listed, always_reserved = [], []
    section = "words"
    for line in text(listing).split("\n"):
        word = re.match(r"([A-Z0-9][A-Z0-9-]*)( +(.*))?$", line)
        if line.startswith("Reserved Words"):
            section = "words"
        elif line.startswith("Extra (obsolete)"):
            section = "obsolete"
        elif line.startswith("Internal registers"):
            section = "registers"
        elif word and section != "registers":
            listed.append(word.group(1))
            if section == "words" and "Context sensitive" not in (word.group(3) or ""):
                always_reserved.append(word.group(1))

    ours = [w for w in Path(list_file).read_text().split("\n") if w]
    faults = [f"{w} is in the list but cobc does not report it" for w in ours if w not in listed]

    # Left out on purpose: FILLER, which the generator writes for unnamed
    # entries and the check passes over; and words cobc reports but accepts
    # as a data-name. Each of those is compiled as one, so that the exception
    # is shown, not assumed.
    left_out = [w for w in always_reserved if w not in ours and w != "FILLER"]
    scratch = Path(o.one("scratch"))
    scratch.mkdir(parents=True, exist_ok=True)
    for word in left_out:
        probe = scratch / f"{word}.cob"
        probe.write_text("       IDENTIFICATION DIVISION.\n       PROGRAM-ID. PROBE.\n       DATA DIVISION.\n"
                         "       WORKING-STORAGE SECTION.\n       01  R.\n"
                         f"           05  {word} PIC X.\n"
                         f"       PROCEDURE DIVISION.\n           MOVE SPACE TO {word}.\n           STOP RUN.\n")
        rejected, _, _ = run([cobc, f"-std={dialect}", "-fsyntax-only", probe])
        if rejected:
            faults.append(f"{word} is reserved for cobc -std={dialect} but missing from the list")
    if faults:
        raise Failure(f"{list_file}:\n" + "\n".join(faults))
    print(f"{dialect}: {len(ours)} words agree with cobc; left out as cobc accepts them: {' '.join(left_out)}")


def rule(o):
    """One row of rule_cases.txt: the command warns at the expected place,
    --strict turns the warning into an error that writes nothing, and cobc
    rejects the copybook written with --no-check.
    --command PROGRAM --forms DIR --form FILE --dialect NAME
    --place LINE:COLUMN|file --message PATTERN [--reference DATA-NAME]
    [--fixed FILE] --cobc PROGRAM|"" --scratch DIR; the command's options
    follow "--". FILE is the form after doing literally what the warning
    says: the command then says nothing and cobc accepts its copybook."""
    command, forms, form, dialect = o.many("command"), o.one("forms"), o.one("form"), o.one("dialect")
    options, message = o["args"], o.one("message")
    scratch = fresh_folder(o.one("scratch"))

    status, written, said = run([*command, "--dialect", dialect, *options, form], cwd=forms)
    where = form if o.one("place") == "file" else f"{form}:{o.one('place')}"
    where_regex = where.replace(".", r"\.")
    if status != 0 or not matches(rf"(^|\n){where_regex}: warning: [^\n]*{message}", said):
        raise Failure(f'expected exit 0 and a warning "{where}: warning: ...{message}"; got exit {status}:\n'
                      f"{text(said)}")
    if written == b"":
        raise Failure("a warning must not keep the record from being written")

    strict = scratch / "strict.cpy"
    status, _, said = run([*command, "--dialect", dialect, "--strict", *options, "-o", strict, form], cwd=forms)
    if status != 1 or not matches(rf"(^|\n){where_regex}: error: [^\n]*{message}", said) or strict.exists():
        raise Failure("--strict: expected exit 1, the finding as an error and no output file; "
                      f"got exit {status}:\n{text(said)}")

    status, _, said = run([*command, "--no-check", *options, "-o", scratch / "record.cpy", form], cwd=forms)
    if status != 0 or said != b"":
        raise Failure(f"--no-check: expected exit 0 and nothing on standard error; got exit {status}:\n{text(said)}")

    cobc = o.one("cobc", "")
    if not cobc:
        print(f"SKIPPED: cobc is not installed; the copybook of {form} is not compiled")
        return
    reference = o.one("reference", "")
    statements = f"           MOVE SPACE TO\n               {reference}.\n" if reference else ""
    status, _ = cobol.syntax_check(cobc, scratch, cobol.copy_program(["record.cpy"], statements=statements),
                                   [f"-std={dialect}", *cobol.long_line_flags(options)])
    if status == 0:
        raise Failure(f"cobc -std={dialect} accepts the copybook of {form}, so the warning is a false alarm")

    fixed = o.one("fixed", "")
    if not fixed:
        return
    status, _, said = run([*command, "--dialect", dialect, *options, "-o", scratch / "fixed.cpy", fixed], cwd=forms)
    if status != 0 or said != b"":
        raise Failure(f"{fixed}, the form after doing what the warning says: expected exit 0 and no word; "
                      f"got exit {status}:\n{text(said)}")
    status, said = cobol.syntax_check(cobc, scratch, cobol.copy_program(["fixed.cpy"]),
                                      [f"-std={dialect}", *cobol.long_line_flags(options)])
    if status:
        raise Failure(f"cobc -std={dialect} rejects the copybook of {fixed}, the form after doing what the warning "
                      f"says:\n{said}")


def no_false_alarm(o):
    """No false alarm: every form of --form (given once a form) converted with
    each option set of --option-sets (sets split by "|", options by ",")
    gives no word on standard error, and cobc accepts every copybook. All
    copybooks of one option set are compiled in one program.
    --command PROGRAM --cobc PROGRAM|"" --scratch DIR."""
    command, forms, cobc = o.many("command"), o.many("form"), o.one("cobc", "")
    scratch = fresh_folder(o.one("scratch"))
    skipped = ""
    for set_number, option_set in enumerate(o.one("option-sets").split("|"), start=1):
        options = option_set.split(",") if option_set else []
        dialect = re.search(r"--dialect,([a-z0-9]+)", option_set)
        dialect = dialect.group(1) if dialect else "default"
        folder = scratch / f"set{set_number}"
        folder.mkdir()
        copies = []
        for count, form in enumerate(forms, start=1):
            form = Path(form)
            status, _, said = run([*command, *options, "-o", folder / f"r{count}.cpy", form.name], cwd=form.parent)
            if status != 0 or said != b"":
                raise Failure(f'{form} with "{option_set}": exit {status}, expected 0 and no word:\n{text(said)}')
            copies.append(f"r{count}.cpy")
        if not cobc:
            skipped = "SKIPPED: cobc is not installed; the copybooks are not compiled"
            continue
        status, said = cobol.syntax_check(cobc, folder, cobol.copy_program(copies),
                                          [f"-std={dialect}", *cobol.long_line_flags(options)])
        if status:
            raise Failure(f'cobc -std={dialect} rejects copybooks written with "{option_set}" (in {folder}) '
                          f"although the check found nothing:\n{said}")
    if skipped:
        print(skipped)


def agreement(o):
    """The check and cobc agree both ways on seeded random forms, options and
    dialects, also after doing what each finding says until the check is
    silent (agreement.py). --command PROGRAM --cobc PROGRAM|"" --seed S
    --count N --scratch DIR."""
    cobc = o.one("cobc", "")
    if not cobc:
        print("SKIPPED: cobc is not installed; the check is not compared with it")
        return
    sys.path.insert(0, str(Path(__file__).resolve().parent))
    import agreement as run_of
    args = SimpleNamespace(command=o.one("command"), cobc=cobc, seed=int(o.one("seed")), count=int(o.one("count")),
                           scratch=str(fresh_folder(o.one("scratch"))), mode2_every=4)
    counts, problems, refused = run_of.agreement(args)
    print(" ".join("%s=%d" % kv for kv in counts.items()))
    if run_of.failed(counts, problems):
        raise Failure("\n".join((problems + refused)[:40]))
