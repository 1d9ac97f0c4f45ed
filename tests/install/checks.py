"""Checks of the installed tree (called by ctest through
tests/support/runner.py): the build installed into a staging prefix, a
separate C caller built against it through pkg-config and through
find_package(travolen), each writing the same bytes as the installed
travolen command; and the kits (copybook, schema, manual page, completion)
installed."""
import shlex
from pathlib import Path

from runner import Failure, fresh_folder, matches, must_run, run, same_bytes, text


def stage(o):
    """Installs --build-dir into --stage (a fresh folder) and checks the
    files of the package and the record library's soname and need of the
    services."""
    staged, libdir, bindir = Path(o.one("stage")), o.one("libdir"), o.one("bindir")
    fresh_folder(staged)
    fresh_folder(o.one("work"))
    must_run([o.one("cmake"), "--install", o.one("build-dir"), "--prefix", staged])
    for file in ["include/travolen.h", "include/pelkarin.h", "include/copybook/written_record.h",
                 f"{libdir}/libtravolen_copybook.a", f"{bindir}/travolen", f"{libdir}/pkgconfig/travolen.pc",
                 f"{libdir}/cmake/travolen/travolenConfig.cmake", f"{libdir}/libtravolen.so",
                 f"{libdir}/libtravolen.so.1", f"{libdir}/libpelkarin.so", f"{libdir}/libpelkarin.so.1"]:
        if not (staged / file).exists():
            raise Failure(f"not installed: {file}")
    # The record library needs the services by their soname.
    dynamic = must_run(["readelf", "-d", staged / libdir / "libtravolen.so.1"])
    if (not matches(r"NEEDED[^\n]*libpelkarin\.so\.1", dynamic) or
            not matches(r"SONAME[^\n]*libtravolen\.so\.1", dynamic)):
        raise Failure(f"libtravolen.so.1 lacks its soname or its need of libpelkarin.so.1:\n{text(dynamic)}")


def _staged_env(o):
    # The staged libraries are not in the system's search path.
    return {"LD_LIBRARY_PATH": str(Path(o.one("stage"), o.one("libdir")))}


def _compare_with_command(o, caller, work):
    """The caller and the installed command on each --form give the same
    output, byte for byte; a refused form's message and its faults' records
    reach the caller."""
    env = _staged_env(o)
    command = Path(o.one("stage"), o.one("bindir"), "travolen")
    for form in o.many("form"):
        name = Path(form).stem
        expected, got = work / f"{name}.command.out", work / f"{name}.caller.out"
        for program, output in ((command, expected), (caller, got)):
            status, out, err = run([program, form], env=env)
            output.write_bytes(out)
            if status:
                raise Failure(f"{program} {form} failed ({status}): {text(err)}")
        if expected.stat().st_size == 0:
            raise Failure(f"the travolen command wrote nothing for {form}")
        if not same_bytes(expected, got):
            raise Failure(f"{caller} and the travolen command differ on {form}: {got} {expected}")
    refused = work / "refused.json"
    refused.write_text('{"items": [{"level": 1, "colour": 1}]}')
    status, _, err = run([caller, refused], env=env)
    said = (f'caller: open failed, detail -48: {refused}:1:25: item 1: unknown key "colour"\n'
            'caller: fault at 1:25: item 1: unknown key "colour"\n').encode()
    if status != 1 or err != said:
        raise Failure(f"a refused form gave exit {status} and\n{text(err)}\nnot\n{text(said)}")


def pkg_config(o):
    """Compiles --caller-source with the flags pkg-config gives for the
    staged package alone."""
    work = fresh_folder(Path(o.one("work"), "pkg_config"))
    env = {"PKG_CONFIG_LIBDIR": str(Path(o.one("stage"), o.one("libdir"), "pkgconfig")), "PKG_CONFIG_PATH": ""}
    flags = shlex.split(text(must_run(["pkg-config", "--cflags", "--libs", "travolen"], env=env)))
    must_run([o.one("c-compiler"), *shlex.split(o.one("c-flags", " ")), o.one("caller-source"), *flags,
              *shlex.split(o.one("link-flags", " ")), "-o", work / "pc-caller"])
    _compare_with_command(o, work / "pc-caller", work)


def find_package(o):
    """Configures and builds the project --project with find_package against
    the staged prefix."""
    work = fresh_folder(Path(o.one("work"), "find_package"))
    build = work / "build"
    must_run([o.one("cmake"), "-S", o.one("project"), "-B", build, "-G", o.one("generator"),
              f"-DCMAKE_PREFIX_PATH={o.one('stage')}", "-DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF",
              f"-DCMAKE_C_COMPILER={o.one('c-compiler')}", f"-DCMAKE_C_FLAGS={o.one('c-flags', ' ').strip()}",
              f"-DCMAKE_EXE_LINKER_FLAGS={o.one('link-flags', ' ').strip()}",
              f"-DCALLER_SOURCE={o.one('caller-source')}"])
    must_run([o.one("cmake"), "--build", build])
    _compare_with_command(o, build / "caller", work)


def kits(o):
    """Every --file (relative to --stage) is installed, and none is empty."""
    for file in o.many("file"):
        path = Path(o.one("stage"), file)
        if not path.exists():
            raise Failure(f"the installation lacks {file}")
        if path.stat().st_size == 0:
            raise Failure(f"the installed {file} is empty")


def copybook_caller(o):
    """Configures and builds the project --project (a C++ program on the
    copybook library) with find_package against the staged prefix, and
    checks what it reads back: the record of examples/order-entry.json as
    the README shows it (20 entries; ORDHDR 85 bytes, ORDLIN 5 times 33,
    FILLER 3, TOTAL 11: 264 bytes) with no finding, and a form whose item is
    named DATE, a reserved word of the default dialect, with that finding."""
    work = fresh_folder(Path(o.one("work"), "copybook_caller"))
    build = work / "build"
    must_run([o.one("cmake"), "-S", o.one("project"), "-B", build, "-G", o.one("generator"),
              f"-DCMAKE_PREFIX_PATH={o.one('stage')}", "-DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF",
              f"-DCMAKE_CXX_COMPILER={o.one('cxx-compiler')}",
              f"-DCMAKE_CXX_FLAGS={o.one('cxx-flags', ' ').strip()}",
              f"-DCMAKE_EXE_LINKER_FLAGS={o.one('link-flags', ' ').strip()}"])
    must_run([o.one("cmake"), "--build", build])
    caller = build / "copybook_caller"
    dates = work / "dates.json"
    dates.write_text('{"items": [{"id": "DATE", "level": 1, "length": 8}]}')
    order = next(form for form in o.many("form") if Path(form).name == "order-entry.json")
    for form, expected_start in ((order, "order-entry: 20 entries, 264 bytes, 0 findings\n"),
                                 (dates, 'dates: 2 entries, 8 bytes, 1 findings\n'
                                         'entry 2: data-name "DATE" is a reserved word of the default')):
        status, out, err = run([caller, form], env=_staged_env(o))
        if status or not text(out).startswith(expected_start):
            raise Failure(f"{caller} {form} gave exit {status} and\n{text(out)}{text(err)}\nnot\n{expected_start}")
