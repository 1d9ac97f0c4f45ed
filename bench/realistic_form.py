#!/usr/bin/env python3
"""One seeded realistic form definition of a given number of items, as a
person would write it: a comment at the top and before each section, one
item a line, groups nested up to 5 deep, OCCURS on groups and items, every
class, signed decimals, Japanese and single-byte names, 3 attribute bytes.
About 100 bytes of form an item.

    realistic_form.py --items N [--seed S] OUT.json
"""
import argparse
import json
import random

WORDS = ["CUST", "ORDER", "ITEM", "PART", "STOCK", "PRICE", "AMOUNT", "TAX", "TOTAL", "QTY",
         "BRANCH", "SALES", "RATE", "CODE", "ADDR", "PHONE", "CITY", "NOTE", "DUE", "PAID"]
KANJI = ["顧客", "番号", "氏名", "住所", "電話", "金額", "数量", "単価", "合計", "税額",
         "品目", "倉庫", "在庫", "支店", "売上", "日付", "期限", "残高", "備考", "区分"]
MAX_DEPTH = 5


def item_id(number):
    # Six single-byte characters, unique up to 2.6 million items.
    return "%s%05d" % (chr(ord("A") + number // 100000), number % 100000)


def item_name(rng, number):
    if rng.random() < 0.5:
        return rng.choice(KANJI) + rng.choice(KANJI)
    return "%s-%s-%d" % (rng.choice(WORDS), rng.choice(WORDS), number % 1000)


def elementary(rng):
    """The class keys of an item that is not a group."""
    cls = rng.choice(["alphanumeric", "alphanumeric", "numeric", "numeric", "national", "filler"])
    keys = {"class": cls}
    if cls == "numeric":
        length = rng.randint(1, 18)
        keys["length"] = length
        if rng.random() < 0.5:
            keys["decimals"] = rng.randint(0, min(length, 4))
        if rng.random() < 0.5:
            keys["signed"] = True
    elif cls == "national":
        keys["length"] = 2 * rng.randint(1, 20)
    else:
        keys["length"] = rng.randint(1, 60)
    if rng.random() < 0.1:
        keys["occurs"] = rng.randint(2, 20)
    return keys


def form_text(items, seed):
    rng = random.Random(seed)
    lines = ["/* Generated form of %d items (seed %d). */" % (items, seed), "{",
             '  "record": "BENCH-FORM",', '  "attributes": 3,', '  "items": [']
    level = 1
    # Items still to come in each open group: a group gets 1 to 12 children.
    open_groups = []
    for number in range(1, items + 1):
        if number % 100 == 1:
            lines.append("    // section %d" % (number // 100 + 1))
        while open_groups and open_groups[-1] == 0:
            open_groups.pop()
            level -= 1
        item = {"id": item_id(number), "name": item_name(rng, number), "level": level}
        left = items - number
        if level < MAX_DEPTH and left >= 2 and rng.random() < 0.2:
            item["class"] = "group"
            if rng.random() < 0.3:
                item["occurs"] = rng.randint(2, 12)
            if open_groups:
                open_groups[-1] -= 1
            open_groups.append(min(rng.randint(1, 12), left))
            level += 1
        else:
            item.update(elementary(rng))
            if open_groups:
                open_groups[-1] -= 1
        comma = "," if number < items else ""
        lines.append("    " + json.dumps(item, ensure_ascii=False) + comma)
    lines += ["  ]", "}", ""]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--items", type=int, required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("out")
    args = parser.parse_args()
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(form_text(args.items, args.seed))


if __name__ == "__main__":
    main()
