#!/usr/bin/env python3
"""The form schema's rule that a numeric item has no more decimals than its
length: items it must refuse and accept, and the rule in the schema is the
one tools/make_decimals_rule.py writes, so that the two cannot drift.

    decimals_rule.py --schema FILE --tool FILE
"""
import argparse
import importlib.util
import json
import sys

import jsonschema


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--schema', required=True)
    parser.add_argument('--tool', required=True)
    args = parser.parse_args()
    with open(args.schema, encoding='utf-8') as f:
        text = f.read()
    validator = jsonschema.Draft202012Validator(json.loads(text))

    # (item, accepted): the decimals are counted in a numeric item's length.
    cases = [
        ({"level": 1, "class": "numeric", "length": 5, "decimals": 6}, False),
        ({"level": 1, "class": "numeric", "length": 6, "decimals": 6}, True),
        ({"level": 1, "class": "numeric", "length": 5, "decimals": 0}, True),
        ({"level": 1, "class": "numeric", "length": 5}, True),
        ({"level": 1, "class": "numeric", "length": 254, "decimals": 255}, False),
        ({"level": 1, "class": "numeric", "length": 255, "decimals": 255}, True),
        ({"level": 1, "class": "numeric", "length": 1, "decimals": 2}, False),
        # Only a numeric item holds a number; the reader leaves the others'
        # decimals unused (the command warns at the key).
        ({"level": 1, "class": "alphanumeric", "length": 5, "decimals": 6}, True),
        ({"level": 1, "length": 5, "decimals": 6}, True),
    ]
    faults = []
    for item, accepted in cases:
        errors = [e.message for e in validator.iter_errors({"items": [item]})]
        if accepted and errors:
            faults.append(f'{json.dumps(item)}: refused ({errors[0]}), expected accepted')
        if not accepted and not errors:
            faults.append(f'{json.dumps(item)}: accepted, expected refused')

    spec = importlib.util.spec_from_file_location('make_decimals_rule', args.tool)
    tool = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(tool)
    if tool.with_rule(text) != text:
        faults.append(f'{args.schema}: the decimals rule is not what {args.tool} writes; run it')
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
