"""Checks of the Windows build (called by ctest through
tests/support/runner.py). Programs of the build run under Wine: --command
words (or --emulator words) start them."""
import os
import re
import shutil
import zipfile
from pathlib import Path

from runner import Failure, fresh_folder, matches, run, run_to_files, same_bytes, text

# Windows' own DLLs: what every Windows installation carries.
SYSTEM_DLL = re.compile(r"(kernel32|ntdll|msvcrt|ucrtbase|user32|advapi32|shell32|version|ws2_32|"
                        r"api-ms-win-[a-z0-9-]+)\.dll", re.IGNORECASE)


def tables(o):
    """The export and import tables of --module, as --objdump -p prints them.

    --export NAME  (each) the names its export table must hold, and nothing
                   else (none given: no export table at all)
    --any-exports 1  the export table is not checked
    --stdcall name@n  a function whose every return must remove its n bytes
                   of arguments from the stack (ret $n)
    --import X.dll=f,g  (each) a DLL of the build that it may import: the
                   functions it must import from it by name, and only those
                   (X.dll alone: any functions)
    Every other DLL it imports must be one of Windows' own."""
    objdump, module = o.one("objdump"), o.one("module")
    status, dump, _ = run([objdump, "-p", module])
    if status:
        raise Failure(f"{objdump} -p {module} failed ({status})")
    section, current, exported, imported = "none", "", [], {}
    for line in text(dump).split("\n"):
        dll = re.match(r"[ \t]*DLL Name: (.+)$", line)
        by_name = re.match(r"[ \t]*[0-9a-f]+[ \t]+[0-9]+[ \t]+([A-Za-z_][A-Za-z0-9_@]*)", line)
        by_ordinal = re.match(r"[ \t]*[0-9a-f]+[ \t]+<none>[ \t]+([0-9a-f]+)", line)
        export = re.match(r"[ \t]*\[[ 0-9]+\][ \t]+(.+)$", line)
        if line.startswith("The Import Tables"):
            section = "imports"
        elif line.startswith("The Export Tables"):
            section = "exports"
        elif re.match(r"The Function Table|PE File Base Relocations|There is a debug directory", line):
            section = "none"
        elif section == "imports" and dll:
            current = dll.group(1)
            imported[current] = []
        elif section == "imports" and current and by_name:
            imported[current].append(by_name.group(1))
        elif section == "imports" and current and by_ordinal:
            imported[current].append(f"ordinal:{by_ordinal.group(1)}")
        elif section == "exports" and line.startswith("[Ordinal/Name Pointer] Table"):
            section = "export_names"
        elif section == "export_names" and export:
            exported.append(export.group(1))
        elif section == "export_names" and line == "":
            section = "exports_done"

    faults = []
    if not o.flag("any-exports") and sorted(exported) != sorted(o.many("export")):
        faults.append(f"exports {sorted(exported)}, expected {sorted(o.many('export'))}")

    # The DLLs of the build that the module may import, with their functions.
    build_dlls, wanted = [], {}
    for entry in o.many("import"):
        dll, _, functions = entry.partition("=")
        build_dlls.append(dll)
        if functions:
            wanted[dll] = sorted(functions.split(","))
            if dll not in imported:
                faults.append(f"no imports from {dll}")
    for dll, functions in imported.items():
        if dll in build_dlls:
            if dll in wanted and sorted(functions) != wanted[dll]:
                faults.append(f"imports from {dll} {sorted(functions)}, expected {wanted[dll]}")
        elif not SYSTEM_DLL.fullmatch(dll.lower()):
            faults.append(f"imports from {dll}, which is neither Windows' own nor one of {build_dlls}")

    # The called function removes its arguments: every return of its body is
    # "ret $n".
    if "stdcall" in o:
        stdcall = o.one("stdcall")
        hex_bytes = hex(int(stdcall.rsplit("@", 1)[1]))
        status, code, _ = run([objdump, "-d", "--no-show-raw-insn", module])
        code = text(code)
        start = code.find(f"<_{stdcall}>:\n")
        if status or start < 0:
            faults.append(f"no code for _{stdcall}")
        else:
            body = code[start:]
            body = body[:body.find("\n\n")]
            returns = re.findall(r"\tret[^\n]*", body)
            if not returns:
                faults.append(f"_{stdcall} has no return")
            for r in returns:
                if not re.fullmatch(rf"ret +\${hex_bytes}", r.strip()):
                    faults.append(f'_{stdcall} returns with "{r.strip()}", not "ret ${hex_bytes}"')

    name = Path(module).name
    if faults:
        raise Failure(f"{name}:\n  " + "\n  ".join(faults))
    print(f"{name}: exports {exported}, imports from {list(imported)}")


def caller(o):
    """Runs the C caller (--command words) on one example --form with the
    options after "--" and compares what it wrote into --output, byte for
    byte, with --expected. --warning 1: a prefix warning is due on standard
    error."""
    output = Path(o.one("output"))
    output.parent.mkdir(parents=True, exist_ok=True)
    output.unlink(missing_ok=True)
    status, out, err = run([*o.many("command"), output, o.one("form"), *o["args"]])
    if status:
        raise Failure(f"caller exited with {status}:\n{text(err)}{text(out)}")
    if o.flag("warning") and not matches("warning: detail -8", err):
        raise Failure(f"no prefix warning on standard error:\n{text(err)}")
    if not o.flag("warning") and err != b"":
        raise Failure(f"unexpected standard error:\n{text(err)}")
    expected = Path(o.one("expected"))
    got, want = output.read_bytes() if output.exists() else b"", expected.read_bytes()
    if got != want:
        # Name the first differing byte.
        at = next((i for i, (g, w) in enumerate(zip(got, want)) if g != w), min(len(got), len(want)))
        raise Failure(f"{output} differs from {expected} at byte {at} "
                      f"({len(got)} bytes written, {len(want)} expected)")


def _build_caller(cc, include, lib, source, program):
    status, _, err = run([cc, "-std=c11", "-DCALLER_LINKED", f"-I{include}", source, "-o", program,
                          f"-L{lib}", "-lTRAVOLEN", "-lshell32", "-static-libgcc"])
    return status, text(err)


def installed_caller(o):
    """Installs the cross build (--build-dir) into --stage and builds the C
    caller the way a caller that links rather than loads would: against the
    installed header and import library, and against an import library that
    --dlltool makes from the installed TRAVOLEN.def. Both programs, run from
    the staged bin folder (--emulator words), must write --expected from
    --form."""
    stage = Path(o.one("stage"))
    shutil.rmtree(stage, ignore_errors=True)
    status, _, err = run([o.one("cmake"), "--install", o.one("build-dir"), "--prefix", stage])
    if status:
        raise Failure(f"cmake --install failed:\n{text(err)}")
    for file in ["bin/TRAVOLEN.dll", "bin/PELKARIN.dll", "include/travolen.h", "lib/libTRAVOLEN.dll.a",
                 "lib/TRAVOLEN.def"]:
        if not (stage / file).exists():
            raise Failure(f"the installation lacks {file}")

    # An import library of the caller's own, from the installed module-definition file.
    (stage / "own").mkdir()
    status, _, err = run([o.one("dlltool"), "--kill-at", "--input-def", stage / "lib/TRAVOLEN.def",
                          "--dllname", "TRAVOLEN.dll", "--output-lib", stage / "own/libTRAVOLEN.dll.a"])
    if status:
        raise Failure(f"dlltool on the installed TRAVOLEN.def failed:\n{text(err)}")

    for lib_dir in ("lib", "own"):
        program = stage / "bin" / f"caller-{lib_dir}.exe"
        status, err = _build_caller(o.one("cc"), stage / "include", stage / lib_dir, o.one("caller-source"), program)
        if status:
            raise Failure(f"the caller does not build against {stage / lib_dir}:\n{err}")
        output = stage / f"caller-{lib_dir}.cpy"
        status, _, err = run([*o.many("emulator"), program, output, o.one("form")])
        if status:
            raise Failure(f"caller-{lib_dir}.exe exited with {status}:\n{text(err)}")
        if not same_bytes(output, o.one("expected")):
            raise Failure(f"caller-{lib_dir}.exe wrote {output}, which differs from {o.one('expected')}")


def package(o):
    """Makes the ZIP package of the Windows build with --cpack, unpacks it
    into a fresh Wine prefix and uses it as a user would: the packaged
    travolen.exe converts example forms, and a C caller built against the
    packaged header and import library converts one; both write the expected
    copybook. The package must hold every file a user needs, stripped
    binaries with a version resource, and a PELKARIN.def that names the
    DLL's exports. The ANSI code page is that of TRAVOLEN_WINE_LOCALE, as for
    every test.
    --build-dir --scratch --cpack --objdump --cc --wrapper (the Wine runner)
    --caller-source --examples --version."""
    scratch = fresh_folder(o.one("scratch"))
    examples = Path(o.one("examples"))
    objdump, version = o.one("objdump"), o.one("version")
    prefix = scratch / "wineprefix"
    env = {"WINEPREFIX": str(prefix), "TRAVOLEN_WINEPREFIX": str(prefix)}

    def wine(*command, name=None):
        out = scratch / f"{name}.out" if name else os.devnull
        err = scratch / f"{name}.err" if name else os.devnull
        return run_to_files(list(command), out, err, env=env)

    def stop_wine():
        wine("wineserver", "-k")
        wine("wineserver", "-w")

    def run_windows(name, *command):
        """Runs a program of the package under Wine; its output goes to
        files, so that no Wine process holds a pipe of the test open."""
        status = wine(o.one("wrapper"), *command, name=name)
        err = (scratch / f"{name}.err").read_bytes()
        if status:
            raise Failure(f"{name}: exit {status}:\n{text(err)}")
        return err

    def expect_same(name, got, expected):
        if not same_bytes(got, expected):
            raise Failure(f"{name} wrote {got}, which differs from {expected}")

    # --- the package ----------------------------------------------------------
    status, out, err = run([o.one("cpack"), "-G", "ZIP", "-B", scratch / "cpack"], cwd=o.one("build-dir"))
    zips = sorted((scratch / "cpack").glob("*.zip"))
    if status or not zips:
        raise Failure(f"cpack made no ZIP package:\n{text(out + err)}")

    try:
        # --- a fresh prefix, with the package unpacked into it ----------------
        prefix.mkdir()
        wine("wineserver", "-p")
        wine(o.one("wrapper"), "wineboot", "--init", name="wineboot")
        if not (prefix / "drive_c").exists():
            raise Failure(f"wineboot made no drive C in {prefix}")
        with zipfile.ZipFile(zips[0]) as archive:
            archive.extractall(prefix / "drive_c")
        packages = sorted((prefix / "drive_c").glob("travolen-*"))
        if not packages:
            raise Failure("the package holds no travolen-* folder")
        package = packages[0]

        for file in ["bin/TRAVOLEN.dll", "bin/PELKARIN.dll", "bin/travolen.exe", "lib/libTRAVOLEN.dll.a",
                     "lib/libPELKARIN.dll.a", "lib/TRAVOLEN.def", "lib/PELKARIN.def", "include/travolen.h",
                     "include/pelkarin.h", "include/travolen.cpy", "share/travolen/form.schema.json",
                     "share/travolen/layout.schema.json", "README.md", "README-Windows.txt", "LICENSE",
                     "share/doc/travolen/examples/order-entry.json",
                     "share/doc/travolen/examples/cobol/convert.cob"]:
            if not (package / file).exists():
                raise Failure(f"the package lacks {file}")

        # Stripped, and with the project's version in the version resource
        # (whose strings are UTF-16LE; the value follows its key, aligned to
        # 4 bytes: NULs in between).
        resource = re.compile(re.escape("FileVersion".encode("utf-16-le")) + b"(\0\0)+" +
                              re.escape(version.encode("utf-16-le")))
        for binary in ["bin/TRAVOLEN.dll", "bin/PELKARIN.dll", "bin/travolen.exe"]:
            _, symbols, _ = run([objdump, "-t", package / binary])
            if b"no symbols" not in symbols:
                raise Failure(f"{binary} is not stripped")
            if not resource.search((package / binary).read_bytes()):
                raise Failure(f"{binary} has no version resource with FileVersion {version}")

        # PELKARIN.def names the DLL's exports, no more and no fewer.
        def_names = sorted(line.strip() for line in (package / "lib/PELKARIN.def").read_text().split("\n")
                           if re.match(r"[ \t]+[A-Za-z_]", line))
        dump = text(run([objdump, "-p", package / "bin/PELKARIN.dll"])[1])
        exported = sorted(re.findall(r"\t\[ *[0-9]+\] ([A-Za-z_][A-Za-z0-9_]*)", dump))
        if def_names != exported:
            raise Failure(f"PELKARIN.def names {def_names}; PELKARIN.dll exports {exported}")

        # --- the packaged command -------------------------------------------
        forms = scratch / "forms"
        forms.mkdir()
        command = package / "bin/travolen.exe"
        for form, expected, *options in (["order-entry.json", "order-entry.fixed.cpy"],
                                         ["customer-inquiry.json", "customer-inquiry.attr-names.sjis.cpy",
                                          "--form-names", "--attribute-names", "-e", "shift_jis"]):
            shutil.copyfile(examples / form, forms / form)
            run_windows("travolen.exe", command, *options, "-o", scratch / expected, forms / form)
            expect_same("travolen.exe", scratch / expected, examples / "expected" / expected)

        # A Japanese file name and a national prefix, as a user types them:
        # they reach the packaged command whole under any ANSI code page. The
        # form names the record, so the bytes are those of the expected
        # copybook; a national prefix on the form's single-byte names is
        # warned about (detail -8).
        shutil.copyfile(examples / "customer-inquiry.json", forms / "顧客照会.json")
        err = run_windows("travolen.exe", command, "--form-names", "--prefix", "画面", "--prefix-national",
                          "-o", scratch / "出力.cpy", forms / "顧客照会.json")
        if not matches(r"warning: [^\n]*detail -8", err):
            raise Failure(f"travolen.exe gave no prefix warning for 顧客照会.json:\n{text(err)}")
        expect_same("travolen.exe", scratch / "出力.cpy", examples / "expected/customer-inquiry.prefix-national.cpy")

        # --- a caller built against the packaged files ------------------------
        caller = package / "bin/caller.exe"
        status, err = _build_caller(o.one("cc"), package / "include", package / "lib", o.one("caller-source"), caller)
        if status:
            raise Failure(f"the caller does not build against the package:\n{err}")
        run_windows("caller.exe", caller, scratch / "caller.cpy", forms / "order-entry.json")
        expect_same("caller.exe", scratch / "caller.cpy", examples / "expected/order-entry.fixed.cpy")
    finally:
        # Ends the prefix's Wine server, also when the test fails.
        stop_wine()


def unicode_arguments(o):
    """travolen.exe (--command words) takes its arguments from the wide
    command line: a Japanese file name, a Japanese output file and a national
    prefix arrive whole under any ANSI code page (that of
    TRAVOLEN_WINE_LOCALE; TRAVOLEN_EXPECT_ACP says which, 1252 when unset).
    --examples DIR --scratch DIR."""
    command = o.many("command")
    examples = Path(o.one("examples"))
    code_page = os.environ.get("TRAVOLEN_EXPECT_ACP") or "1252"
    scratch = fresh_folder(o.one("scratch"))

    def call(name, *arguments):
        status = run_to_files([*command, *arguments], scratch / f"{name}.out", scratch / f"{name}.err")
        err = (scratch / f"{name}.err").read_bytes()
        if status:
            raise Failure(f"{name} (code page {code_page}): exit {status}:\n{text(err)}")
        return err

    # The form's own names and a national prefix: the file's name does not
    # name the record, so the bytes are those of the expected copybook.
    shutil.copyfile(examples / "customer-inquiry.json", scratch / "顧客照会.json")
    err = call("prefix", "--form-names", "--prefix", "画面", "--prefix-national", "-o", scratch / "出力.cpy",
               scratch / "顧客照会.json")
    if not matches(r": warning: [^\n]*\(detail -8: ", err):
        raise Failure(f"no prefix warning (code page {code_page}):\n{text(err)}")
    if not same_bytes(scratch / "出力.cpy", examples / "expected/customer-inquiry.prefix-national.cpy"):
        raise Failure(f"出力.cpy (code page {code_page}) differs from customer-inquiry.prefix-national.cpy")

    # The record named after a Japanese file name: in code page 932 it is
    # named 受注 (written in UTF-8 with utf-8-le); in 1252, which cannot write
    # the name, it is named FORM-RECORD, with a warning. Every other line is
    # that of the example's copybook.
    shutil.copyfile(examples / "order-entry.json", scratch / "受注.json")
    err = call("file-name", "-e", "utf-8-le", scratch / "受注.json")
    if code_page == "932":
        name, warning = "受注", ""
    else:
        name = "FORM-RECORD"
        warning = (r"^travolen: warning: [^\n]*受注\.json: the file's name cannot be written in the ANSI code page; "
                   r"the record is named FORM-RECORD \(name it with --record-name NAME\)\n\Z")
    if not warning and err != b"":
        raise Failure(f"unexpected standard error (code page {code_page}):\n{text(err)}")
    if warning and not matches(warning, err):
        raise Failure(f"no warning of the record's name (code page {code_page}):\n{text(err)}")

    def expect_named_record(output, name):
        """The record of the order entry form named name: its first line is
        "       01  NAME." padded with spaces to 80 bytes, every other line
        that of the example's copybook."""
        first = f"       01  {name}.".encode()
        expected = (examples / "expected/order-entry.fixed.cpy").read_bytes()
        rest = expected[expected.find(b"\n"):]
        got = output.read_bytes()
        if got != first + b" " * (80 - len(first)) + rest:
            raise Failure(f"the record of 受注.json (code page {code_page}) is\n{text(got)}")

    expect_named_record(scratch / "file-name.out", name)

    # --record-name names it under any code page, without a warning.
    err = call("record-name", "--record-name", "ORDER-FORM", scratch / "受注.json")
    if err != b"":
        raise Failure(f"unexpected standard error with --record-name (code page {code_page}):\n{text(err)}")
    expect_named_record(scratch / "record-name.out", "ORDER-FORM")

    # --output-dir names the file after the form's file name as typed: the
    # last UTF-8 byte of 受 (E5 8F 97) is a lead byte of code page 932, which
    # must not swallow the period that ends the name.
    shutil.copyfile(examples / "order-entry.json", scratch / "受.json")
    call("output-dir", "--output-dir", scratch / "out", scratch / "受.json")
    if not (scratch / "out/受.cpy").exists():
        made = sorted(p.name for p in (scratch / "out").iterdir()) if (scratch / "out").is_dir() else []
        raise Failure(f"--output-dir (code page {code_page}) wrote {made}, not 受.cpy")


def wildcards(o):
    """travolen.exe in cmd (a batch file run by Wine's cmd, which hands a
    pattern over as typed) expands an unquoted argument holding * or ? to the
    files it matches, in alphabetical order, as MinGW console programs do: a
    Japanese file name among them under any ANSI code page (that of
    TRAVOLEN_WINE_LOCALE; TRAVOLEN_EXPECT_ACP says which). A quoted pattern,
    and one that matches nothing, stay as they are. --help sends the reader
    to the README files of the package. --command words, --examples DIR
    --scratch DIR."""
    command = o.many("command")
    examples = Path(o.one("examples"))
    code_page = os.environ.get("TRAVOLEN_EXPECT_ACP") or "1252"
    scratch = fresh_folder(o.one("scratch"))
    forms = scratch / "forms"
    (forms / "sub").mkdir(parents=True)
    shutil.copyfile(examples / "order-entry.json", forms / "order-entry.json")
    shutil.copyfile(examples / "stock-inquiry.json", forms / "stock-inquiry.json")
    shutil.copyfile(examples / "order-entry.json", forms / "受注.json")
    shutil.copyfile(examples / "stock-inquiry.json", forms / "sub" / "stock-inquiry.json")
    (forms / "notes.txt").write_text("not a form\n")

    exe = "Z:" + str(Path(command[-1]).resolve()).replace("/", "\\")
    calls = {"outdir": "--output-dir out *.json", "all": "*.json", "sub": "sub\\*.j?on",
             "quoted": '"*.json"', "none": "nothing*.json", "help": "--help"}
    batch = ["@echo off"]
    for name, arguments in calls.items():
        batch += [f'"{exe}" {arguments} > {name}.out 2> {name}.err', f">{name}.rc echo %ERRORLEVEL%"]
    (forms / "calls.cmd").write_bytes(("\r\n".join(batch) + "\r\n").encode("ascii"))
    status = run_to_files([*command[:-1], "cmd", "/c", "calls.cmd"], scratch / "cmd.out", scratch / "cmd.err",
                          cwd=forms)
    if status:
        raise Failure(f"cmd /c calls.cmd (code page {code_page}): exit {status}:\n{text((scratch / 'cmd.err').read_bytes())}")

    def result(name):
        return (int((forms / f"{name}.rc").read_text().strip()), (forms / f"{name}.out").read_bytes(),
                (forms / f"{name}.err").read_bytes())

    order = (examples / "expected/order-entry.fixed.cpy").read_bytes()
    stock = (examples / "expected/stock-inquiry.fixed.cpy").read_bytes()
    # The record of 受注.json: named so in code page 932; FORM-RECORD, with a
    # warning, in 1252, which cannot write the name. utf-8 writes the ANSI
    # bytes of the name as they are (Shift_JIS in code page 932).
    named = "受注".encode("cp932") if code_page == "932" else b"FORM-RECORD"
    first = b"       01  " + named + b"."
    japanese = first + b" " * (80 - len(first)) + order[order.find(b"\n"):]

    status, _, err = result("outdir")
    made = sorted(p.name for p in (forms / "out").iterdir()) if (forms / "out").is_dir() else []
    if status or made != sorted(["order-entry.cpy", "stock-inquiry.cpy", "受注.cpy"]):
        raise Failure(f"--output-dir out *.json (code page {code_page}): exit {status}, wrote {made}:\n{text(err)}")
    for name, expected in (("order-entry.cpy", order), ("stock-inquiry.cpy", stock), ("受注.cpy", japanese)):
        if (forms / "out" / name).read_bytes() != expected:
            raise Failure(f"--output-dir out *.json (code page {code_page}): out/{name} is not the expected record")

    status, out, err = result("all")
    if status or out != order + stock + japanese:
        raise Failure(f"*.json (code page {code_page}): exit {status}, not the three records in order:\n"
                      f"{text(out)}\n{text(err)}")
    status, out, err = result("sub")
    if status or out != stock:
        raise Failure(f"sub\\*.j?on (code page {code_page}): exit {status}, not the record of sub\\stock-inquiry.json:\n"
                      f"{text(out)}\n{text(err)}")
    for name, shown in (("quoted", "*.json"), ("none", "nothing*.json")):
        status, out, err = result(name)
        if status != 1 or out or not matches(rf"^{re.escape(shown)}: error: cannot open", err):
            raise Failure(f"{calls[name]} (code page {code_page}) was not kept as it is: exit {status}:\n{text(err)}")

    status, out, _ = result("help")
    if status or b"README-Windows.txt" not in out or b"man travolen" in out:
        raise Failure(f"--help on Windows does not send the reader to the package's README files:\n{text(out)}")
