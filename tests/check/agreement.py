#!/usr/bin/env python3
"""The check against cobc on seeded random forms, options and dialects.

    agreement.py --command travolen --cobc cobc --seed S --count N --scratch DIR

(ctest runs it as check.agreement of checks.py; by hand it takes any count.)

Each case is a form of tools/random_forms.py, made adversarial half of
the time (reserved, directive and register words, names of digits, hyphens at
either end, characters no COBOL word holds, Shift_JIS characters GnuCOBOL
cannot read, long names, a name again in a nested group, records too large),
some read in retrieval mode 2 (groups given a type that is written, items
one that is not), and every fourth case (--mode2-every) a print form of
random_forms.make_mode2_form (every item type, type_detail, field_len given,
absent or 0, decimals, leading items before first_position), now and then
with --mode1-only or --type8-alphanumeric, converted with random options in
a random dialect. Of every copybook written:
- cobc refuses it: the check must have said something (else: a miss);
- the check said something: cobc must refuse it, or refuse a program that
  uses every data-name (plainly when no other entry has it, else with every
  group above it as qualifiers) (else: a false alarm);
- each finding's instruction is applied literally (the key or option it
  names is changed as it says) until the check is silent; cobc must then
  accept the program that uses every data-name, and the form reader must
  not refuse the form so changed.
Prints the counts; exits 1 when there was a miss, a false alarm, a finding
whose instruction did not remove it, or one after which cobc or the form
reader refuses.
"""
import argparse
import json
import os
import random
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import random_forms  # noqa: E402

DIALECTS = ["default", "cobol85", "cobol2002", "cobol2014", "ibm", "mf"]
# Words that the compiler takes in one dialect or another.
TAKEN = ["DATE", "STATUS", "COUNT", "LINE", "PROCESS", "INCLUDE", "TALLY", "RETURN-CODE", "COB-CRT-STATUS",
         "BASIS", "CHAR", "REPORT", "PIC", "OCCURS", "NAME", "TITLE", "VALUE", "CONTENT"]
# Kanji whose Shift_JIS second byte GnuCOBOL cannot read (表 0x955C, 望 0x965D,
# 構 0x8D5C, ソ 0x835C) and some it reads.
KANJI_BAD = ["表", "望", "構", "ソ", "能"]
KANJI_GOOD = ["顧客", "番号", "金額", "数量"]


def fresh(rng, n, form):
    """A word of n letters that no id or name of the form has (no reserved
    word begins with Q, and none is a single letter)."""
    taken = {w.upper() for it in form["items"] for w in (it.get("id", ""), it.get("name", ""))}
    for _ in range(200):
        word = rng.choice("ABCDFGHJKLMNPQRSTVWXYZ") if n <= 1 else \
            "Q" + "".join(rng.choice("BCDFGHJKLMNPRSTVWXZ") for _ in range(n - 1))
        if word not in taken:
            return word
    return word


def adversarial_name(rng, national):
    kind = rng.randrange(9)
    if kind == 0:
        return rng.choice(TAKEN)
    if kind == 1:
        return str(rng.randint(1, 99999))
    if kind == 2:
        return rng.choice(["-", "_"]) + "AMT" if rng.random() < 0.5 else "AMT" + rng.choice(["-", "_"])
    if kind == 3:
        return "AB" + rng.choice("#$.@%") + "C"
    if kind == 4:
        return "-".join(rng.choice(random_forms.WORDS) for _ in range(rng.randint(6, 12)))
    if kind == 5 and national:
        return rng.choice(KANJI_GOOD) + rng.choice(KANJI_BAD)
    if kind == 6:
        return "%d-%d" % (rng.randint(1, 99), rng.randint(1, 999))
    return None


def make_adversarial(rng, form, national):
    """Reserved words, numbers, odd characters and long names put in some
    items, a name again in a nested group, now and then a record too large."""
    for item in form["items"]:
        if rng.random() < 0.15:
            name = adversarial_name(rng, national)
            if name is not None:
                if rng.random() < 0.5 and len(name) <= 6 and name.isascii():
                    item["id"] = name
                else:
                    item["name"] = name
    # A name again in a nested group.
    groups = [i for i, it in enumerate(form["items"]) if it.get("class") == "group"]
    if groups and rng.random() < 0.3:
        g = rng.choice(groups)
        for other in form["items"][g + 1:]:
            if other["level"] <= form["items"][g]["level"]:
                break
            if other.get("class") != "group":
                other["id"] = form["items"][g]["id"]
                break
    if rng.random() < 0.05:
        form["items"].append({"id": "BIG", "level": 1, "class": "alphanumeric", "length": 65535,
                              "occurs": rng.choice([4096, 4097, 8000])})


def draw_options(rng, national):
    options = []
    if rng.random() < 0.5:
        options.append("--form-names")
    if rng.random() < 0.2:
        options.append("--long-lines")
    if rng.random() < 0.3:
        options.append("--attribute-names")
    if rng.random() < 0.15:
        options.append("--split-national")
    if rng.random() < 0.3:
        options += ["-e", rng.choice(["shift_jis", "euc-jp", "utf-8"])]
    if rng.random() < 0.3:
        if national and rng.random() < 0.4:
            options += ["--prefix", rng.choice(KANJI_GOOD + KANJI_BAD), "--prefix-national"]
        else:
            options += ["--prefix", rng.choice(["WS", "-X", "4", "A" * rng.randint(20, 64), "X_"])]
        if rng.random() < 0.3:
            options.append("--prefix-after")
    return options


def make_case(rng, index, mode2_share=0.15):
    national = rng.random() < 0.5
    form = random_forms.make_form(rng, index, 2, 25, national)
    adversarial = rng.random() < 0.5
    if adversarial:
        make_adversarial(rng, form, national)
    options = draw_options(rng, national)
    dialect = rng.choice(DIALECTS)
    # A print form read in retrieval mode 2, from a generator of its own so
    # that the other cases stay as they were: groups given a type that is
    # written, items given one that is not, lengths of their own.
    mode2 = random.Random(rng.random())
    if mode2.random() < mode2_share:
        form["mode2"] = True
        for item in form["items"]:
            if item.get("class") == "group" and mode2.random() < 0.4:
                item["type"] = mode2.choice([1, 2, 8])
            elif item.get("class") != "group" and mode2.random() < 0.1:
                item["type"] = mode2.choice([0, 5, 66])
            elif item.get("class") != "group" and mode2.random() < 0.2:
                item["field_len"] = 2 * mode2.randint(2, 10)
        if mode2.random() < 0.2:
            options.append("--mode1-only")
    return form, options, dialect, adversarial


def make_mode2_case(rng, index):
    """A print form read in retrieval mode 2, with the same adversarial names
    and options, and now and then --mode1-only or --type8-alphanumeric."""
    national = rng.random() < 0.5
    form = random_forms.make_mode2_form(rng, index, 2, 16, national)
    adversarial = rng.random() < 0.5
    if adversarial:
        make_adversarial(rng, form, national)
    if rng.random() < 0.05:
        # A record too large by its field_len, not its length.
        form["items"].append({"id": "BIG", "level": 1, "class": "alphanumeric", "length": 10, "field_len": 65535,
                              "occurs": rng.choice([4096, 4097, 8000])})
    options = draw_options(rng, national)
    if rng.random() < 0.15:
        options.append("--mode1-only")
    if rng.random() < 0.25:
        options.append("--type8-alphanumeric")
    dialect = rng.choice(DIALECTS)
    return form, options, dialect, adversarial


def encoding_of(options):
    return {"shift_jis": "shift_jis", "euc-jp": "euc_jp"}.get(option_value(options, "-e"), "utf-8")


def option_value(options, name):
    return options[options.index(name) + 1] if name in options else None


def run_command(args, form, options, dialect, folder, record_name):
    path = os.path.join(folder, "form.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(form, f, ensure_ascii=False)
    cmd = [args.command, "--dialect", dialect] + options + ["-o", os.path.join(folder, "record.cpy")]
    if record_name:
        cmd += ["--record-name", record_name]
    cmd.append("form.json")
    env = dict(os.environ, LC_ALL="C.UTF-8")
    r = subprocess.run(cmd, cwd=folder, capture_output=True, env=env)
    lines = r.stderr.decode(encoding_of(options), "replace").splitlines()
    # Keys without effect are findings of the form, not of the copybook.
    findings = [line for line in lines
                if ": warning: " in line and "(detail -8" not in line and "has no effect on" not in line]
    return r.returncode, findings, lines


def entries_of(copybook, long_lines):
    """(level, name, occurs) of each entry of the copybook text."""
    words = []
    for line in copybook.split("\n"):
        if len(line) < 8:
            continue
        area = line[7:] if long_lines else line[7:72]
        if line[6] == "-":
            parts = area.split()
            words[-1] += parts[0]
            words.extend(parts[1:])
        else:
            words.extend(area.split())
    entries, current = [], []
    for w in words:
        if re.fullmatch(r"\d\d\.?", w) and (not current or current[-1].endswith(".")):
            if current:
                entries.append(current)
            current = []
        current.append(w)
    if current:
        entries.append(current)
    out = []
    clause = {"PIC", "PICTURE", "OCCURS", "USAGE", "DISPLAY", "NATIONAL"}
    for e in entries:
        e[-1] = e[-1][:-1] if e[-1].endswith(".") else e[-1]
        level = int(e[0].rstrip("."))
        name = e[1] if len(e) > 1 and e[1] not in clause and e[1] != "" else ""
        if name and len(e) > 2 and e[2] not in clause and e[1] in clause:
            name = ""
        occurs = int(e[e.index("OCCURS") + 1]) if "OCCURS" in e else 0
        out.append((level, name, occurs))
    return out


def references(entries):
    """A statement per named entry: plainly when its name is unique in the
    record, else qualified by every named group above it; with a subscript
    for every OCCURS at or above it."""
    counts = {}
    for _, name, _ in entries:
        if name and name != "FILLER":
            counts[name.upper()] = counts.get(name.upper(), 0) + 1
    path, lines = [], []
    for level, name, occurs in entries:
        while path and path[-1][0] >= level:
            path.pop()
        subscripts = sum(1 for p in path if p[2]) + (1 if occurs else 0)
        if name and name != "FILLER":
            # A word a line from column 8, so that a name of 63 bytes fits.
            ref = [name]
            if counts[name.upper()] > 1:
                ref += ["IN " + p[1] for p in reversed(path) if p[1] and p[1] != "FILLER"]
            if subscripts:
                ref.append("(" + ", ".join(["1"] * subscripts) + ")")
            lines.append("\n".join("       " + w for w in ref))
        path.append((level, name, occurs))
    return lines


def compile_ok(args, folder, dialect, long_lines, refs, encoding):
    statements = "".join("           DISPLAY\n%s\n" % r for r in refs)
    program = ("       IDENTIFICATION DIVISION.\n       PROGRAM-ID. CHECKCPY.\n       DATA DIVISION.\n"
               "       WORKING-STORAGE SECTION.\n       COPY \"record.cpy\".\n       PROCEDURE DIVISION.\n"
               + statements + "           STOP RUN.\n")
    with open(os.path.join(folder, "check.cob"), "wb") as f:
        f.write(program.encode(encoding, "replace"))
    flags = ["-ftext-column=250"] if long_lines else []
    r = subprocess.run([args.cobc, "-std=" + dialect, "-fsyntax-only"] + flags + ["check.cob"], cwd=folder,
                       capture_output=True)
    return r.returncode == 0


ITEM = re.compile(r": item (\d+)")
def by_type(form, options):
    """Whether the items are read in retrieval mode 2 (their "type" and
    "field_len" write them)."""
    return bool(form.get("mode2")) and "--mode1-only" not in options


def item_type(item):
    return item.get("type", {"numeric": 1, "national": 3, "group": 0}.get(item.get("class"), 2))


def written_items(form, options):
    """The indexes of the items that become entries: in retrieval mode 2 not
    the leading ones before first_position, nor those of a type not written."""
    items = form["items"]
    if not by_type(form, options):
        return list(range(len(items)))
    start = 0
    while start < len(items) and items[start].get("position", 0) < form.get("first_position", 0):
        start += 1
    out = []
    for i in range(start, len(items)):
        t = item_type(items[i])
        low = t & 0x0F
        if t >> 4 != 4 and (low in (1, 2, 3, 4, 6, 7, 8, 9, 10) or
                            (low == 14 and items[i].get("type_detail", 0) & 0x0F == 1)):
            out.append(i)
    return out


def length_key(item, form, options):
    """The key that gives the item's length as written."""
    return "field_len" if by_type(form, options) and "field_len" in item else "length"


def shorten(item, key):
    item[key] = max(1, item.get(key, item.get("length", 1)) // 2)
    if item.get("decimals", 0) > item[key]:
        item["decimals"] = item[key]


def apply(finding, form, options, record_name, rng):
    """The form, options and record name after doing what the finding says;
    None when the finding says nothing this knows how to do."""
    say = finding.split("; ", 1)[1] if "; " in finding else ""
    m = ITEM.search(finding)
    item = form["items"][int(m.group(1)) - 1] if m else None
    at_most = re.search(r"to at most (\d+) bytes", say)
    shorten_key = re.search(r'shorten "(field_len|length)" or "decimals"', say)
    if "it comes from --prefix" in say or "shorten --prefix" in say:
        prefix = option_value(options, "--prefix")
        bad = re.search(r'without "([^"]*)"', say)
        if bad:
            prefix = prefix.replace(bad.group(1), "")
        if at_most and "shorten --prefix" in say:
            prefix = prefix.encode(encoding_of(options))[:int(at_most.group(1))].decode(encoding_of(options), "ignore")
        i = options.index("--prefix")
        if prefix.strip("-_") == "":
            options = [o for o in options[:i] + options[i + 2:] if o not in ("--prefix-national", "--prefix-after")]
        else:
            options = options[:i + 1] + [prefix] + options[i + 2:]
        return form, options, record_name
    if "-e euc-jp or -e utf-8" in say and ("full-width hyphen" in say or "--attribute-names writes" in say):
        i = options.index("-e")
        return form, options[:i + 1] + ["utf-8"] + options[i + 2:], record_name
    # A change keeps the length of what it changes, unless told how long.
    if 'change the "id"' in say and item is not None:
        n = int(at_most.group(1)) if at_most else len(item.get("id", "")) or 6
        item["id"] = fresh(rng, min(6, max(1, n)), form)
    elif 'change the "name"' in say and item is not None:
        n = int(at_most.group(1)) if at_most else 12
        item["name"] = fresh(rng, max(1, min(n, 12)), form)
    elif 'change "record"' in say:
        n = int(at_most.group(1)) if at_most else 12
        form["record"] = fresh(rng, max(1, min(n, 12)), form)
    elif "--record-name" in say:
        n = int(at_most.group(1)) if at_most else 12
        record_name = fresh(rng, max(1, min(n, 12)), form)
    elif "make it or its OCCURS counts smaller" in say and item is None:
        # The record as a whole: its most repeated item repeats fewer times.
        repeated = max(form["items"], key=lambda it: it.get("occurs", 0) *
                       it.get(length_key(it, form, options), it.get("length", 1)))
        if repeated.get("occurs", 0) > 1:
            repeated["occurs"] //= 2
        else:
            shorten(repeated, length_key(repeated, form, options))
    elif "make it or its OCCURS counts smaller" in say and item is not None:
        if item.get("occurs", 0) > 1:
            item["occurs"] = item["occurs"] // 2
        else:
            shorten(item, length_key(item, form, options))
    elif shorten_key and item is not None:
        shorten(item, shorten_key.group(1))
    elif 'give it a "field_len"' in say and item is not None:
        item["field_len"] = 2 * max(1, item.get("length", 2) // 2)
    elif ("give it the level of " in say or "every item written under" in say) and item is not None:
        # The entry is placed under the last item before it that was written
        # at a lower level: a group of the form is passed over as the
        # instruction says; under another item this one (with every item
        # written under that item after it, when told so) takes its level.
        number = int(m.group(1)) - 1
        written = written_items(form, options)
        above = [i for i in written if i < number and form["items"][i]["level"] < item["level"]]
        if not above:
            return None
        parent = form["items"][above[-1]]
        if parent.get("class") == "group" and "is meant as a group" in say:
            parent["type"] = 0
        elif "every item written under" in say:
            for i in written[written.index(above[-1]) + 1:]:
                if form["items"][i]["level"] <= parent["level"]:
                    break
                form["items"][i]["level"] = parent["level"]
        else:
            item["level"] = parent["level"]
    elif "repeat it fewer times" in say and item is not None:
        item["occurs"] = max(1, item.get("occurs", 1) // 2)
    elif "shorten it" in say and item is not None:
        shorten(item, length_key(item, form, options))
    else:
        return None
    return form, options, record_name


def agreement(args):
    """The counts of a run, the problems found, and the cases whose form the
    reader refused after the changes (at most 40 of them told)."""
    rng = random.Random(args.seed)
    counts = dict(cases=0, mode2=0, written=0, refused_form=0, cobc_refused=0, warned=0, agree=0, missed=0,
                  false_alarm=0, fixed_silent=0, fixed_refused=0, not_applied=0, not_removed=0, fixed_form_refused=0)
    problems, refused = [], []
    for index in range(1, args.count + 1):
        form, options, dialect, adversarial = make_case(rng, index, 0.15 if args.mode2_every else 0)
        if args.mode2_every and index % args.mode2_every == 0:
            # A print form from a stream of its own, so that the other cases
            # are the same whatever the share of them.
            form, options, dialect, adversarial = make_mode2_case(random.Random("mode2:%d:%d" % (args.seed, index)),
                                                                  index)
        counts["mode2"] += 1 if form.get("mode2") else 0
        folder = os.path.join(args.scratch, "case-%d" % index)
        os.makedirs(folder, exist_ok=True)
        counts["cases"] += 1
        status, findings, lines = run_command(args, form, options, dialect, folder, None)
        if status != 0:
            counts["refused_form"] += 1
            continue
        counts["written"] += 1
        long_lines = "--long-lines" in options
        enc = encoding_of(options)
        with open(os.path.join(folder, "record.cpy"), "rb") as f:
            copybook = f.read().decode(enc, "replace")
        plain = compile_ok(args, folder, dialect, long_lines, [], enc)
        used = plain and compile_ok(args, folder, dialect, long_lines, references(entries_of(copybook, long_lines)), enc)
        counts["cobc_refused"] += 0 if plain else 1
        counts["warned"] += 1 if findings else 0
        where = "case %d (%s, -std=%s): %s" % (index, " ".join(options), dialect, folder)
        if not plain and not findings:
            counts["missed"] += 1
            problems.append("miss: cobc refuses the copybook, the check said nothing: " + where)
        elif findings and used:
            counts["false_alarm"] += 1
            problems.append("false alarm: " + where + "\n  " + findings[0])
        else:
            counts["agree"] += 1
        # Do what the findings say until the check is silent.
        record_name = None
        for _ in range(400):
            if not findings:
                break
            changed = apply(findings[0], form, options, record_name, rng)
            if changed is None:
                counts["not_applied"] += 1
                problems.append("instruction not applied: " + where + "\n  " + findings[0])
                break
            form, options, record_name = changed
            before = findings[0]
            status, findings, lines = run_command(args, form, options, dialect, folder, record_name)
            if status != 0:
                counts["fixed_form_refused"] += 1
                refused.append("the form after the changes is refused: " + where + "\n  " + before + "\n  " +
                               (lines[0] if lines else ""))
                findings = []
                break
            if before in findings:
                counts["not_removed"] += 1
                problems.append("the instruction did not remove the finding: " + where + "\n  " + before)
                break
        else:
            problems.append("still not silent after 400 changes: " + where)
        if status == 0 and not findings:
            enc = encoding_of(options)
            long_lines = "--long-lines" in options
            with open(os.path.join(folder, "record.cpy"), "rb") as f:
                copybook = f.read().decode(enc, "replace")
            if compile_ok(args, folder, dialect, long_lines, references(entries_of(copybook, long_lines)), enc):
                counts["fixed_silent"] += 1
            else:
                counts["fixed_refused"] += 1
                problems.append("silent after the changes, but cobc refuses: " + where)
    return counts, problems, refused


def failed(counts, problems):
    """A miss, a false alarm, an instruction not applied or not removing its
    finding, or one that leaves a copybook cobc refuses or a form the reader
    refuses."""
    return bool(problems) or any(counts[k] for k in ("missed", "false_alarm", "fixed_refused", "not_removed",
                                                     "not_applied", "fixed_form_refused"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--command", required=True)
    parser.add_argument("--cobc", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=100)
    parser.add_argument("--scratch", required=True)
    parser.add_argument("--mode2-every", type=int, default=4, metavar="K",
                        help="every K-th case is a print form read in retrieval mode 2, and some others are read "
                             "so (0: no case)")
    args = parser.parse_args()
    counts, problems, refused = agreement(args)
    for p in (problems + refused)[:40]:
        print(p)
    print(" ".join("%s=%d" % kv for kv in counts.items()))
    return 1 if failed(counts, problems) else 0


if __name__ == "__main__":
    sys.exit(main())
