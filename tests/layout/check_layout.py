#!/usr/bin/env python3
"""The layout listing against the compiler.

For every example case and for seeded generated forms in several option sets,
the command writes each copybook and its layout (--layout=json). Each layout
must validate against share/travolen/layout.schema.json. Then one COBOL
program per option set COPYs all its copybooks and prints, for every named
entry, its offset (its address against the record's) and LENGTH OF; cobc
builds and runs it, and every printed figure must equal the listing's.
Several forms, BAD-FORM among them, give one array with an entry per form
that names it, the refused one saying why.

    check_layout.py --travolen CMD --examples DIR --schema FILE --bad-form BAD-FORM
                    --scratch DIR [--cobc COBC] [--forms N] [--seed S]

Exit status 77 (a skipped test) when cobc or python3-jsonschema is missing.
"""
import argparse
import json
import os
import random
import shlex
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import random_forms  # noqa: E402

SKIP = 77


def encode_name(name, encoding):
    """A data-name from the listing (UTF-8 text) in the bytes of the copybook."""
    if encoding in ("utf-8", "utf-8-le"):
        return name.encode("utf-8")
    sjis = name.encode("cp932")
    if encoding == "shift_jis":
        return sjis
    out = bytearray()  # Shift_JIS to EUC-JP, the arithmetic mapping of JIS X 0208
    i = 0
    while i < len(sjis):
        b = sjis[i]
        if b < 0x80:
            out.append(b)
            i += 1
        elif 0xA1 <= b <= 0xDF:
            out += bytes([0x8E, b])
            i += 1
        else:
            t = sjis[i + 1]
            row = 0x21 + 2 * (b - 0xC1 if b >= 0xE0 else b - 0x81)
            if t >= 0x9F:
                row += 1
                cell = 0x21 + t - 0x9F
            else:
                cell = 0x21 + t - 0x40 - (1 if t > 0x7F else 0)
            out += bytes([row | 0x80, cell | 0x80])
            i += 2
    return bytes(out)


def statement(words):
    """A statement laid out in columns 8 to 72 of fixed lines, a word never
    split (a data-name of 63 bytes fits)."""
    lines, line = [], b" " * 7
    for w in words:
        if len(line) + 1 + len(w) > 72 and line.strip():
            lines.append(line)
            line = b" " * 7
        line += (b" " if line.strip() else b"") + w
    lines.append(line)
    return b"\n".join(lines) + b"\n"


def cobol_program(records, encoding):
    """records: [(copybook file name, layout)]. Returns the program's bytes
    and, per printed line, what the listing says."""
    expected = []
    data = b""
    for copybook, _ in records:
        data += b'       COPY "' + copybook.encode() + b'".\n'
    data += (b"       01  P-BASE USAGE POINTER.\n"
             b"       01  N-BASE REDEFINES P-BASE PIC S9(18) COMP-5.\n"
             b"       01  P-FLD USAGE POINTER.\n"
             b"       01  N-FLD REDEFINES P-FLD PIC S9(18) COMP-5.\n"
             b"       01  W-OFF PIC 9(9).\n"
             b"       01  W-LEN PIC 9(9).\n")
    proc = b""
    for r, (_, layout) in enumerate(records):
        fields = layout["fields"]
        rec = encode_name(fields[0]["name"], encoding)
        proc += statement([b"SET", b"P-BASE", b"TO", b"ADDRESS", b"OF", rec])
        for f, field in enumerate(fields):
            if field["name"] == "FILLER":
                continue
            # One subscript for the entry and each enclosing group that repeats.
            subscripts, at = 0, f
            while at is not None:
                if fields[at]["occurs"] > 0:
                    subscripts += 1
                at = fields[at]["parent"]
            ref = [encode_name(field["name"], encoding)]
            if f != 0:
                ref += [b"OF", rec]
            if subscripts:
                ref += [b"(" + b" ".join([b"1"] * subscripts) + b")"]
            tag = ("%d %d" % (r, f)).encode()
            proc += statement([b"SET", b"P-FLD", b"TO", b"ADDRESS", b"OF"] + ref)
            proc += statement([b"COMPUTE", b"W-OFF", b"=", b"N-FLD", b"-", b"N-BASE", b"+", b"1"])
            proc += statement([b"MOVE", b"LENGTH", b"OF"] + ref + [b"TO", b"W-LEN"])
            proc += statement([b"DISPLAY", b'"' + tag + b'"', b'" "', b"W-OFF", b'" "', b"W-LEN"])
            expected.append((r, f, field["offset"], field["length"]))
    program = (b"       IDENTIFICATION DIVISION.\n"
               b"       PROGRAM-ID. LAYOUTCK.\n"
               b"       DATA DIVISION.\n"
               b"       WORKING-STORAGE SECTION.\n" + data +
               b"       PROCEDURE DIVISION.\n" + proc +
               b"           STOP RUN.\n")
    return program, expected


class Checker:
    def __init__(self, args, validator):
        self.args = args
        self.validator = validator
        self.command = shlex.split(args.travolen)
        self.failures = []
        self.fields_checked = 0
        self.records_checked = 0
        self.env = dict(os.environ, LC_ALL="ja_JP.UTF-8")

    def fail(self, message):
        self.failures.append(message)
        print("FAIL: " + message, file=sys.stderr)

    def convert(self, name, forms, options, out_dir):
        """One call of the command for all forms: copybooks in out_dir, the
        layouts from standard output."""
        os.makedirs(out_dir, exist_ok=True)
        argv = self.command + options + ["--layout=json", "--output-dir", out_dir] + forms
        run = subprocess.run(argv, capture_output=True, env=self.env)
        if run.returncode != 0:
            self.fail("%s: travolen exit %d: %s" % (name, run.returncode, run.stderr.decode(errors="replace")))
            return None
        doc = json.loads(run.stdout.decode("utf-8"))
        layouts = doc if isinstance(doc, list) else [doc]
        if len(layouts) != len(forms):
            self.fail("%s: %d layouts for %d forms" % (name, len(layouts), len(forms)))
            return None
        for layout in layouts:
            errors = sorted(self.validator.iter_errors(layout), key=str)
            if errors:
                self.fail("%s: layout of %s does not validate: %s" % (name, layout["record"]["name"], errors[0].message))
        return layouts

    def compile_and_compare(self, name, records, encoding, long_lines, work_dir):
        program, expected = cobol_program(records, encoding)
        source = os.path.join(work_dir, "layoutck.cob")
        with open(source, "wb") as f:
            f.write(program)
        flags = ["-ftext-column=250"] if long_lines else []
        build = subprocess.run([self.args.cobc, "-x", "-w"] + flags + ["-o", "layoutck", "layoutck.cob"],
                               cwd=work_dir, capture_output=True)
        if build.returncode != 0:
            self.fail("%s: cobc cannot build %s:\n%s" % (name, source, build.stderr.decode(errors="replace")[:3000]))
            return
        run = subprocess.run([os.path.join(work_dir, "layoutck")], cwd=work_dir, capture_output=True)
        printed = run.stdout.decode("ascii", errors="replace").split("\n")
        printed = [line.split() for line in printed if line.strip()]
        if run.returncode != 0 or len(printed) != len(expected):
            self.fail("%s: the program printed %d lines for %d fields (exit %d)" %
                      (name, len(printed), len(expected), run.returncode))
            return
        for (r, f, offset, length), words in zip(expected, printed):
            got = (int(words[0]), int(words[1]), int(words[2]), int(words[3]))
            if got != (r, f, offset, length):
                layout = records[r][1]
                self.fail("%s: %s field %d %s: listing offset %d length %d, cobc offset %d length %d" %
                          (name, layout["record"]["name"], f, layout["fields"][f]["name"], offset, length,
                           got[2], got[3]))
        self.fields_checked += len(expected)
        self.records_checked += len(records)


    def array_names_forms(self, examples, bad_form):
        """Several forms with --layout=json, one refused: one array with an
        entry per form in the order given, each naming its form file; the
        refused form's entry says what went wrong. One form: one object that
        names it."""
        forms = [os.path.join(examples, "order-entry.json"), bad_form, os.path.join(examples, "stock-inquiry.json")]
        run = subprocess.run(self.command + ["--layout=json"] + forms, capture_output=True, env=self.env)
        if run.returncode != 1:
            self.fail("a batch with a refused form: exit %d, not 1" % run.returncode)
            return
        doc = json.loads(run.stdout.decode("utf-8"))
        errors = sorted(self.validator.iter_errors(doc), key=str)
        if errors:
            self.fail("the array with a failed form does not validate: %s" % errors[0].message)
        if not isinstance(doc, list) or [entry.get("form") for entry in doc] != forms:
            self.fail("the array does not name the forms in their order: %r" % doc)
            return
        names = [entry["record"]["name"] if "record" in entry else None for entry in doc]
        if names != ["order-entry", None, "stock-inquiry"] or 'unknown key "colour"' not in doc[1].get("error", ""):
            self.fail("the entries are not the two layouts and the refusal: %r" % doc)
        run = subprocess.run(self.command + ["--layout=json", forms[0]], capture_output=True, env=self.env)
        single = json.loads(run.stdout.decode("utf-8"))
        if run.returncode != 0 or single.get("form") != forms[0]:
            self.fail("one form's layout does not name it: %r" % single)

def example_cases(examples):
    cases = []
    with open(os.path.join(examples, "expected", "cases.txt"), encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split()
            cases.append((fields[0], fields[1], fields[3:]))
    return cases


def encoding_of(options):
    for i, o in enumerate(options):
        if o in ("-e", "--encoding") and i + 1 < len(options):
            return options[i + 1]
    return "utf-8"


# Option sets for the generated forms: every code set cobc compiles national
# names in (Shift_JIS names are left out: cobc 3.1 refuses Shift_JIS words
# whose second byte is a symbol; its records are laid out the same).
GENERATED_SETS = [
    ("plain", False, []),
    ("form-names", True, ["--form-names"]),
    ("attr-names", True, ["--form-names", "--attribute-names"]),
    ("split-long", True, ["--form-names", "--split-national", "--long-lines"]),
    ("prefix", True, ["--prefix", "WS", "--attribute-names"]),
    ("eucjp", True, ["--form-names", "-e", "euc-jp"]),
    ("eucjp-split", True, ["--form-names", "--split-national", "-e", "euc-jp", "--long-lines"]),
    ("utf8le", True, ["--form-names", "-e", "utf-8-le", "--attribute-names"]),
    ("sjis-ids", True, ["-e", "shift_jis"]),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--travolen", required=True)
    parser.add_argument("--examples", required=True)
    parser.add_argument("--schema", required=True)
    parser.add_argument("--bad-form", required=True)
    parser.add_argument("--scratch", required=True)
    parser.add_argument("--cobc", default="")
    parser.add_argument("--forms", type=int, default=12)
    parser.add_argument("--seed", type=int, default=11)
    args = parser.parse_args()

    try:
        import jsonschema
    except ImportError:
        print("skipped: python3-jsonschema is not installed", file=sys.stderr)
        return SKIP
    args.cobc = args.cobc or shutil.which("cobc")
    if not args.cobc:
        print("skipped: cobc is not installed", file=sys.stderr)
        return SKIP
    with open(args.schema, encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    # The schema refuses what it must: a layout without its record.
    # The schema refuses what it must: a layout without its record or without
    # its form, a failure without what went wrong.
    layout = {"form": "f.json", "record": {"name": "R", "length": 1, "encoding": "utf-8"},
              "fields": [{"level": 1, "name": "R", "offset": 1, "end": 1, "length": 1, "occurs": 0, "size": 1,
                          "picture": None, "usage": None, "parent": None, "first_line": 1, "last_line": 1}]}
    if not validator.is_valid(layout) or not validator.is_valid([layout, {"form": "g.json", "error": "e"}]):
        print("FAIL: the layout schema refuses a layout, or an array with a failed form", file=sys.stderr)
        return 1
    refused = [{"fields": []}, {"record": {"name": "R", "length": 1}, "fields": [{}]},
               {k: v for k, v in layout.items() if k != "form"}, [layout, {"form": "g.json"}]]
    if any(validator.is_valid(doc) for doc in refused):
        print("FAIL: the layout schema accepts documents it must refuse", file=sys.stderr)
        return 1

    shutil.rmtree(args.scratch, ignore_errors=True)
    checker = Checker(args, validator)

    # The examples, each case in its own folder.
    for n, (expected, form, options) in enumerate(example_cases(args.examples)):
        encoding = encoding_of(options)
        work = os.path.join(args.scratch, "example-%02d" % n)
        layouts = checker.convert(expected, [os.path.join(args.examples, form)], options, work)
        if layouts is None:
            continue
        if encoding == "shift_jis" and "--form-names" in options:
            continue  # national Shift_JIS words: checked byte for byte elsewhere
        copybook = os.path.splitext(form)[0] + ".cpy"
        checker.compile_and_compare(expected, [(copybook, layouts[0])], encoding,
                                    "--long-lines" in options, work)

    # Generated forms: single-byte ones, and national ones with Japanese names.
    forms_dir = os.path.join(args.scratch, "forms")
    os.makedirs(forms_dir)
    rng = random.Random(args.seed)
    plain, national = [], []
    for i in range(1, args.forms + 1):
        for kind, target in (("a", plain), ("j", national)):
            form = random_forms.make_form(rng, i, 5, 60, kind == "j")
            path = os.path.join(forms_dir, "gen%s-%04d.json" % (kind, i))
            with open(path, "w", encoding="utf-8") as f:
                json.dump(form, f, ensure_ascii=False)
            target.append(path)
    for name, use_national, options in GENERATED_SETS:
        forms = national if use_national else plain
        work = os.path.join(args.scratch, name)
        layouts = checker.convert(name, forms, options, work)
        if layouts is None:
            continue
        records = [(os.path.splitext(os.path.basename(p))[0] + ".cpy", layout) for p, layout in zip(forms, layouts)]
        checker.compile_and_compare(name, records, encoding_of(options), "--long-lines" in options, work)

    checker.array_names_forms(args.examples, args.bad_form)

    print("%d named fields of %d records: offset and length as cobc lays them out; %d failures" %
          (checker.fields_checked, checker.records_checked, len(checker.failures)))
    return 1 if checker.failures else 0


if __name__ == "__main__":
    sys.exit(main())
