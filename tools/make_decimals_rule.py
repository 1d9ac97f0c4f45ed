#!/usr/bin/env python3
"""Writes the rules of the form schema that a numeric item's "decimals" are
no more than its "length", and in retrieval mode 2 no more than the
"field_len" of an item of a number type (the decimals are counted in them).

    make_decimals_rule.py [--schema FILE] [--check]

A JSON Schema cannot compare two values of an object, so each rule is one
"if decimals >= d then length >= d" for every d a "decimals" can take
(1 to 255), kept in the schema's $defs as "decimals_within_length" (and
"decimals_within_field_len"). This replaces those entries in FILE (default: share/travolen/form.schema.json beside
this folder) and leaves the rest of the file as it stands; with --check it
only tells whether the entries are what this would write (exit status 1 if not).
"""
import argparse
import json
import os
import sys

# The most "decimals" the form format takes (a byte).
MOST_DECIMALS = 255
# The $defs entry for each key that counts the decimals, and what it says.
RULES = {
    "length": ("decimals_within_length",
               "A numeric item's decimals are counted in its length, so there are no more of them than its "
               "length: for each d, decimals of d or more need a length of d or more. Written by "
               "tools/make_decimals_rule.py."),
    "field_len": ("decimals_within_field_len",
                  "In retrieval mode 2 an item of a number type has field_len digits, its decimals counted in "
                  "them: for each d, decimals of d or more need a field_len of d or more. Written by "
                  "tools/make_decimals_rule.py."),
}


def rule(key):
    """The $defs entry for the key as a value."""
    return {
        "description": RULES[key][1],
        "allOf": [{"if": {"required": ["decimals"], "properties": {"decimals": {"minimum": d}}},
                   "then": {"properties": {key: {"minimum": d}}}} for d in range(1, MOST_DECIMALS + 1)],
    }


def rule_text(key, indent):
    """The entry's value as written in the schema: one case a line."""
    inner = indent + "  "
    cases = (",\n" + inner + "  ").join(json.dumps(case, ensure_ascii=False) for case in rule(key)["allOf"])
    return ("{\n" + inner + '"description": ' + json.dumps(RULES[key][1]) + ",\n" + inner + '"allOf": [\n' +
            inner + "  " + cases + "\n" + inner + "]\n" + indent + "}")


def value_end(text, start):
    """The offset just past the JSON object that begins at start."""
    depth, i, in_string = 0, start, False
    while i < len(text):
        c = text[i]
        if in_string:
            if c == "\\":
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
        elif c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    raise ValueError("the entry's object does not end")


def with_rule(text):
    """The schema text with the entries written afresh."""
    for key, (entry, _) in RULES.items():
        name = '"' + entry + '": '
        at = text.find(name)
        if at < 0:
            raise ValueError("the schema has no " + name.strip() + " entry in its $defs")
        line_start = text.rfind("\n", 0, at) + 1
        start = at + len(name)
        text = text[:start] + rule_text(key, text[line_start:at]) + text[value_end(text, start):]
    return text


def main():
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "share", "travolen", "form.schema.json")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--schema", default=default)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    with open(args.schema, encoding="utf-8") as f:
        text = f.read()
    written = with_rule(text)
    if args.check:
        if written != text:
            print(f"{args.schema}: the decimals rules are not what {sys.argv[0]} writes; run it", file=sys.stderr)
            return 1
        return 0
    if written != text:
        with open(args.schema, "w", encoding="utf-8") as f:
            f.write(written)
    return 0


if __name__ == "__main__":
    sys.exit(main())
