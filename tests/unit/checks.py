"""Checks of the record library's shared object (called by ctest through
tests/support/runner.py)."""
import re

from runner import Failure, must_run, text


def exports_frreccr_alone(o):
    """--library defines exactly one dynamic function symbol, frreccr (read
    with --nm)."""
    library = o.one("library")
    symbols = text(must_run([o.one("nm"), "-D", "--defined-only", library]))
    # "address type name": code symbols are T, W or i (either case).
    functions = [m.group(2) for line in symbols.split("\n")
                 if (m := re.match(r"[0-9a-fA-F]* +([TtWwi]) +(.+)$", line))]
    if functions != ["frreccr"]:
        raise Failure(f"{library} exports the functions {functions}; expected frreccr alone")
    print(f"{library} exports frreccr alone")
