#!/usr/bin/env python3
"""Seeded realistic form definition files: screens and reports of groups and
items, with every item class, signed decimals, OCCURS on groups and items at
several depths, 0, 3 or 5 attribute bytes, and single-byte or Japanese names.

    tools/random_forms.py --seed S --count N --out DIR [--min-items A] [--max-items B]
                    [--national] [--prefix gen]

writes DIR/PREFIX-0001.json ... Each item's id is unique in its form and is no
COBOL reserved word (letters and two digits); each name is unique too, so that
every data-name of a record can be referred to by name.

With --mode2 the forms are print forms read in retrieval mode 2: each item
has a position, an item type (every low nibble, category 4, and type 14 with
and without its detail), and often a field_len of its own; leading items may
lie before first_position.
"""
import argparse
import json
import os
import random

WORDS = ["CUST", "ORDER", "ITEM", "PART", "STOCK", "PRICE", "AMOUNT", "TAX", "TOTAL", "QTY",
         "BRANCH", "SALES", "RATE", "CODE", "NAME", "ADDR", "PHONE", "ZIP", "CITY", "NOTE",
         "DUE", "PAID", "BAL", "LIMIT", "TERM", "SHIP", "CARRIER", "WEIGHT", "UNIT", "DEPT",
         "EMPLOYEE", "SALARY", "BONUS", "HOURS", "ACCOUNT", "INVOICE", "VENDOR", "REGION"]
# Japanese words; two of them make a name, so that names stay unique.
KANJI = ["顧客", "番号", "氏名", "住所", "電話", "金額", "数量", "単価", "合計", "税額",
         "品目", "倉庫", "在庫", "支店", "売上", "日付", "期限", "残高", "備考", "区分",
         "部門", "社員", "給与", "時間", "口座", "請求", "仕入", "地域", "配送", "重量"]
CLASSES = ["alphanumeric", "alphanumeric", "numeric", "numeric", "national", "filler"]


class Names:
    """Unique ids and names within one form."""

    def __init__(self, rng, national):
        self.rng = rng
        self.national = national
        self.count = 0
        self.kanji_pairs = [a + b for a in KANJI for b in KANJI if a != b]
        rng.shuffle(self.kanji_pairs)

    def next(self):
        self.count += 1
        word = self.rng.choice(WORDS)
        ident = (word[:4] + "%02d" % (self.count % 100))[:6]
        if self.count >= 100:  # keep ids unique past 99 items
            ident = word[:2] + "%04d" % self.count
        if self.count >= 10000:  # and within six characters past 9,999
            ident = chr(ord("A") + self.count // 100000) + "%05d" % (self.count % 100000)
        if self.national and self.rng.random() < 0.6 and self.kanji_pairs:
            name = self.kanji_pairs.pop()
        else:
            name = "%s-%s-%d" % (word, self.rng.choice(WORDS), self.count)
        return ident, name


def make_items(rng, names, target, depth, max_depth, national):
    """Items of one level until `target` items in all are reached; groups
    get at least one child."""
    items = []
    while len(items) < target:
        left = target - len(items)
        ident, name = names.next()
        make_group = depth < max_depth and left >= 3 and rng.random() < 0.25
        item = {"id": ident, "name": name, "level": depth}
        if make_group:
            item["class"] = "group"
            if rng.random() < 0.35:
                item["occurs"] = rng.randint(1, 12)
            items.append(item)
            inner = rng.randint(1, min(left - 1, 12))
            items.extend(make_items(rng, names, inner, depth + 1, max_depth, national))
            continue
        cls = rng.choice(CLASSES if national else [c for c in CLASSES if c != "national"])
        item["class"] = cls
        if cls == "numeric":
            length = rng.randint(1, 18)
            item["length"] = length
            if rng.random() < 0.5:
                item["decimals"] = rng.randint(0, min(length, 4))
            if rng.random() < 0.5:
                item["signed"] = True
        elif cls == "national":
            item["length"] = 2 * rng.randint(1, 20)
        else:
            item["length"] = rng.randint(1, 60)
        if rng.random() < 0.15:
            item["occurs"] = rng.randint(1, 20)
        items.append(item)
    return items


def make_form(rng, index, min_items, max_items, national):
    names = Names(rng, national)
    count = rng.randint(min_items, max_items)
    form = {
        "record": "FORM-%04d" % index,
        "attributes": rng.choice([0, 3, 3, 5]),
        "items": make_items(rng, names, count, 1, rng.randint(1, 4), national),
    }
    return form


def make_large_form(rng, items):
    """One form of exactly `items` items, groups nested up to 5 deep, Japanese
    and single-byte names, 3 attribute bytes: the benchmarks' large form."""
    names = Names(rng, True)
    return {"record": "BENCH-FORM", "attributes": 3, "items": make_items(rng, names, items, 1, 5, True)}


# Item types of retrieval mode 2, in decimal: written as PIC 9 (low nibble 1
# or 8), PIC N (3), PIC X (2, 4, 6, 7, 9, 10), 14 (PIC X only with a
# type_detail of low nibble 1); not written: low nibble 0, 5, 11 to 13, 15,
# and category 4 (0x40 to 0x4F), whatever the low nibble.
WRITTEN_TYPES = [1, 8, 17, 24, 3, 19, 2, 4, 6, 7, 9, 10, 34, 14]
PASSED_TYPES = [0, 5, 11, 12, 13, 15, 64, 65, 66, 67, 72, 78]


def number_type(item_type):
    return item_type & 0x0F in (1, 8) and item_type >> 4 != 4


def make_mode2_form(rng, index, min_items, max_items, national):
    """A print form read in retrieval mode 2. Mostly flat, as print forms
    are; a group now and then (mode 2 writes no group: one with a type that
    is written gets a picture, one that is passed over leaves its items to
    the level of the items before). Draws only from `rng`, after the items
    of make_items."""
    names = Names(rng, national)
    count = rng.randint(min_items, max_items)
    items = make_items(rng, names, count, 1, rng.choice([1, 1, 1, 2]), national)
    position = 1
    for item in items:
        position += rng.choice([0, 1, 1, 2])
        item["position"] = position
        group = item["class"] == "group"
        if group:
            if rng.random() < 0.3:
                item["type"] = rng.choice([0, 0, 66, 5, 8, 2])
        elif rng.random() < 0.75:
            item["type"] = rng.choice(WRITTEN_TYPES if rng.random() < 0.8 else PASSED_TYPES)
        item_type = item.get("type", {"numeric": 1, "national": 3, "group": 0}.get(item["class"], 2))
        if item_type & 0x0F == 14 or rng.random() < 0.05:
            item["type_detail"] = rng.choice([1, 1, 17, 0, 2])
        kind = rng.random()
        if kind < 0.004:
            item["field_len"] = 0  # refused but for a group
        elif kind < 0.5 or (group and kind < 0.7):
            if number_type(item_type):
                item["field_len"] = rng.randint(1, 18) if rng.random() < 0.97 else rng.randint(36, 45)
            elif item_type & 0x0F == 3:  # even, as for a national item, also when not written
                item["field_len"] = 2 * rng.randint(1, 20)
            else:
                item["field_len"] = rng.randint(1, 60)
        if item_type & 0x0F == 3 and "field_len" not in item and item.get("length", 0) % 2:
            item["length"] += 1
        if number_type(item_type) and not group:
            # Decimals within the digits written (a few past them: refused).
            digits = item.get("field_len", item.get("length", 0))
            if item["class"] == "numeric":  # read in retrieval mode 1 too
                digits = min(digits, item["length"])
            if rng.random() < 0.4:
                item["decimals"] = rng.randint(0, min(digits, 4))
            elif item.get("decimals", 0) > digits and rng.random() < 0.9:
                item["decimals"] = digits
            if rng.random() < 0.3:
                item["signed"] = True
    form = {"record": "PRINT-%04d" % index, "mode2": True, "attributes": rng.choice([0, 0, 3, 5])}
    if rng.random() < 0.3:
        form["first_position"] = rng.randint(1, 4)
    form["items"] = items
    return form


def form_text(form, heading):
    """The form as a person writes it: a comment at the top and before each
    hundred items, one item a line (about 100 bytes an item)."""
    lines = ["/* %s */" % heading, "{"]
    lines += ['  %s: %s,' % (json.dumps(key), json.dumps(value, ensure_ascii=False))
              for key, value in form.items() if key != "items"]
    lines.append('  "items": [')
    items = form["items"]
    for number, item in enumerate(items, 1):
        if number % 100 == 1:
            lines.append("    // section %d" % (number // 100 + 1))
        comma = "," if number < len(items) else ""
        lines.append("    " + json.dumps(item, ensure_ascii=False) + comma)
    lines += ["  ]", "}", ""]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=10)
    parser.add_argument("--out", required=True)
    parser.add_argument("--min-items", type=int, default=20)
    parser.add_argument("--max-items", type=int, default=200)
    parser.add_argument("--national", action="store_true", help="Japanese names and national items")
    parser.add_argument("--prefix", default="gen")
    parser.add_argument("--mode2", action="store_true", help="print forms read in retrieval mode 2")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    os.makedirs(args.out, exist_ok=True)
    for i in range(1, args.count + 1):
        make = make_mode2_form if args.mode2 else make_form
        form = make(rng, i, args.min_items, args.max_items, args.national)
        path = os.path.join(args.out, "%s-%04d.json" % (args.prefix, i))
        with open(path, "w", encoding="utf-8") as f:
            json.dump(form, f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
