#!/usr/bin/env python3
"""The form schema's rules that a numeric item has no more decimals than its
length, and in retrieval mode 2 an item of a number type no more than its
field_len: items they must refuse and accept, and the rules in the schema
are the ones tools/make_decimals_rule.py writes, so that the two cannot
drift.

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

    # (form keys, item, accepted): the decimals are counted in a numeric
    # item's length, and in retrieval mode 2 in the field_len of an item that
    # it writes as a number (type low nibble 1 or 8, high nibble not 4).
    mode2 = {"mode2": True}
    cases = [({}, item, accepted) for item, accepted in [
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
        ({"level": 1, "class": "numeric", "length": 9, "field_len": 2, "decimals": 5}, True),
    ]] + [(mode2, item, accepted) for item, accepted in [
        ({"level": 1, "class": "numeric", "length": 9, "field_len": 2, "decimals": 5}, False),
        ({"level": 1, "class": "numeric", "length": 9, "field_len": 5, "decimals": 5}, True),
        ({"level": 1, "length": 3, "type": 24, "decimals": 4}, False),
        ({"level": 1, "length": 3, "type": 1, "field_len": 4, "decimals": 4}, True),
        ({"level": 1, "class": "group", "type": 1, "field_len": 1, "decimals": 2}, False),
        ({"level": 1, "class": "numeric", "length": 9, "field_len": 2, "decimals": 5, "type": 2}, True),
        ({"level": 1, "class": "numeric", "length": 9, "field_len": 2, "decimals": 5, "type": 65}, True),
        ({"level": 1, "class": "numeric", "length": 5, "decimals": 6, "type": 2}, False),
    ]]
    faults = []
    for form, item, accepted in cases:
        errors = [e.message for e in validator.iter_errors(dict(form, items=[item]))]
        if accepted and errors:
            faults.append(f'{json.dumps(item)}: refused ({errors[0]}), expected accepted')
        if not accepted and not errors:
            faults.append(f'{json.dumps(item)}: accepted, expected refused')

    spec = importlib.util.spec_from_file_location('make_decimals_rule', args.tool)
    tool = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(tool)
    if tool.with_rule(text) != text:
        faults.append(f'{args.schema}: the decimals rules are not what {args.tool} writes; run it')
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
