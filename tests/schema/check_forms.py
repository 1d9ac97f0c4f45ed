#!/usr/bin/env python3
"""Checks share/travolen/form.schema.json against the form reader itself.

Every form of the given files, and every whole form written as a raw string
in the given C++ test sources, is read by the travolen command (the real
form reader) and validated against the schema:

  - a form the reader accepts must validate;
  - a form the reader refuses for an unknown key, a value of the wrong type
    or out of range, or a missing key must not validate.

Other refusals (a key given twice, a name of the other kind than its layout,
a name the code set cannot hold, invalid JSON) are beyond what a schema can
say and are not judged. The forms may hold // and /* */ comments.

  check_forms.py --schema FILE --command TRAVOLEN [--forms FILE...]
                 [--sources FILE...] [--schema-only FILE...]

--schema-only names forms that must validate without being read by the
command. Exit status 0 when every judged form agrees.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

import jsonschema

# Faults of the reader that a schema states: unknown keys, types, ranges and
# choices, required keys, the characters of a name or id, decimals beyond a
# numeric item's length.
SCHEMA_FAULT = re.compile(r'unknown key|must be |must not contain|is missing|needs "items"|'
                          r'more than the \d+ digits of "(length|field_len)"')
# Detail codes of the record library after the reader accepted the form.
RECORD_LIBRARY_DETAIL = re.compile(r'detail -(24|28)\b')


def strip_comments(text):
    """The JSON text without // and /* */ comments (strings kept whole)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == '\\' else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith('//', i):
            while i < n and text[i] != '\n':
                i += 1
        elif text.startswith('/*', i):
            end = text.find('*/', i + 2)
            i = n if end < 0 else end + 2
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def raw_string_forms(source):
    """Whole forms written as C++ raw strings R"(...)" in a source file."""
    with open(source, encoding='utf-8') as f:
        text = f.read()
    for m in re.finditer(r'R"\((.*?)\)"', text, re.S):
        body = m.group(1)
        if body.lstrip().startswith('{'):
            line = text.count('\n', 0, m.start()) + 1
            yield f'{source}:{line}', body


def read_with_command(command, text, folder):
    """(exit status, standard error) of the command on the form text."""
    path = os.path.join(folder, 'form.json')
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)
    run = subprocess.run([command, path], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return run.returncode, run.stderr.decode('utf-8', 'replace')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--schema', required=True)
    parser.add_argument('--command', required=True)
    parser.add_argument('--forms', nargs='*', default=[])
    parser.add_argument('--sources', nargs='*', default=[])
    parser.add_argument('--schema-only', nargs='*', default=[])
    args = parser.parse_args()

    with open(args.schema, encoding='utf-8') as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)

    forms = []
    for path in args.forms:
        with open(path, encoding='utf-8-sig') as f:
            forms.append((path, f.read()))
    for source in args.sources:
        forms.extend(raw_string_forms(source))

    faults = []
    judged = {'accepted': 0, 'refused': 0}
    with tempfile.TemporaryDirectory() as folder:
        for where, text in forms:
            try:
                value = json.loads(strip_comments(text))
            except ValueError:
                continue  # invalid JSON: the reader's own affair (and so is JSON that Python reads but the
                # reader refuses as no JSON, such as a lone surrogate escape)
            status, said = read_with_command(args.command, text, folder)
            errors = sorted(e.message for e in validator.iter_errors(value))
            accepted = status == 0 or RECORD_LIBRARY_DETAIL.search(said)
            if accepted:
                judged['accepted'] += 1
                if errors:
                    faults.append(f'{where}: the reader accepts the form, the schema refuses it: {errors[0]}')
            elif SCHEMA_FAULT.search(said) and 'invalid JSON' not in said:
                judged['refused'] += 1
                if not errors:
                    faults.append(f'{where}: the reader refuses the form ({said.strip()}), the schema accepts it')

    for path in args.schema_only:
        with open(path, encoding='utf-8') as f:
            value = json.loads(strip_comments(f.read()))
        for e in validator.iter_errors(value):
            faults.append(f'{path}: the schema refuses the form: {e.message}')

    print(f'{judged["accepted"]} forms the reader accepts, {judged["refused"]} it refuses for a fault '
          f'a schema states')
    if judged['accepted'] == 0 or judged['refused'] == 0:
        faults.append('no form was judged one of the two ways: the inputs are wrong')
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
