"""Checks of the services' shared library (called by ctest through
tests/support/runner.py)."""
import re

from runner import Failure, must_run, text

SERVICES = ["c_fcmfree", "c_fcrmain", "c_frflvchk", "c_frmdcst", "c_frmdelacs", "c_frmdinit", "c_frmditm",
            "c_frmedchk", "c_frmloadacs"]
DIAGNOSTICS = ["pelkarin_last_error", "pelkarin_last_faults", "pelkarin_last_form", "pelkarin_last_item"]


def exports(o):
    """--library exports exactly the nine services and the four diagnostic
    calls: read with nm from an ELF shared library, with --objdump's export
    table from a Windows DLL."""
    library = o.one("library")
    names = []
    if "objdump" in o:
        dump = text(must_run([o.one("objdump"), "-p", library]))
        # The table lists one export a line: "\t[   0] c_fcmfree".
        start = dump.find("[Ordinal/Name Pointer] Table")
        if start < 0:
            raise Failure(f"{library} has no export table")
        for line in dump[start:].split("\n")[1:]:
            entry = re.match(r"[ \t]*\[ *[0-9]+\] (.+)$", line)
            if not entry:
                break
            names.append(entry.group(1))
    else:
        symbols = text(must_run(["nm", "-D", "--defined-only", library]))
        names = [m.group(1) for m in re.finditer(r"[0-9a-fA-F]+ [TDBRVWiu] ([^\n]+)", symbols)]
    expected = sorted(SERVICES + DIAGNOSTICS)
    if sorted(names) != expected:
        raise Failure(f"exported: {sorted(names)}\nexpected: {expected}")
