"""Checks of the README's code (called by ctest through
tests/support/runner.py). snippets: the code as a user would paste it:
  - every ```cobol block is compiled by cobc in fixed format inside a small
    program (columns past 72 are an error), the control block copied;
  - every ```c block is compiled against the installed library, and a
    program with main() converts an example form: its output must be the
    expected copybook;
  - every ```sh block runs line by line in a scratch folder, with the
    installed command on PATH and the install prefix /usr/local standing
    for the test's installation (those that set up or build this project
    itself are named below and not run here: the test command runs them);
  - every ```json block that is a form (it has "items") is converted by the
    installed command without a warning;
  - the ```cmake block, and the ```make block that includes the installed
    fragment, are the projects that the build integration tests build; a
    ```make block of a rule of its own makes a copybook.

    --readme FILE --source DIR --stage PREFIX --libdir DIR --work DIR
"""
import os
import re
import shutil
import subprocess
from types import SimpleNamespace

from runner import Failure

# Lines of shell blocks that set up, build, test or uninstall this project
# itself, which the test command does in its own way.
NOT_RUN = (
    "bash scripts/",        # the machine set-up, the example and the test command
    "cmake --preset",       # the project's own builds
    "cmake --install",      # installing: the install tests do it into their prefix
    "cd build/",            # the Windows package (tests/windows unpacks and uses it)
    "xargs rm",             # uninstalling from /usr/local
    "sudo dpkg",            # the Debian package: tests/debian installs, uses and removes it
)

FENCE = re.compile(r"^```(\w*)\s*$")


def blocks(readme):
    """(language, first line number, lines) of every fenced block."""
    found, language, start, lines = [], None, 0, []
    with open(readme, encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            line = line.rstrip("\n")
            fence = FENCE.match(line)
            if fence and language is None:
                language, start, lines = fence.group(1), number + 1, []
            elif line.startswith("```") and language is not None:
                found.append((language, start, lines))
                language = None
            elif language is not None:
                lines.append(line)
    return found


def run(command, cwd, env=None, shell=False):
    return subprocess.run(command, cwd=cwd, env=env, shell=shell, capture_output=True, text=True)


class Check:
    def __init__(self, args):
        self.args = args
        self.failures = []

    def fail(self, where, message):
        self.failures.append(f"{self.args.readme}:{where}: {message}")

    # COBOL: a snippet is a part of a program. Lines from SPECIAL-NAMES to
    # the next comment belong to the configuration section, a snippet that
    # begins with COPY or a level number to working storage, anything else
    # to the procedure division.
    def cobol(self, start, lines, n):
        parts = {"environment": [], "data": [], "procedure": []}
        part = None
        for line in lines:
            area_b = line[7:].strip()
            comment = line[6:7] in ("*", "/")
            if part is None and not comment:
                part = "data" if re.match(r"(COPY\b|\d\d\s)", area_b) else "procedure"
            if area_b.startswith("SPECIAL-NAMES"):
                part = "environment"
            elif comment and part == "environment":
                part = "procedure"
            parts[part or "procedure"].append(line)
        data = parts["data"] or ['       COPY "travolen.cpy" REPLACING',
                                 '           ==:POINTER-SLACK:== BY ==05 FILLER PIC X(4).==.']
        program = ["       IDENTIFICATION DIVISION.",
                   f"       PROGRAM-ID. SNIPPET{n}.",
                   "       ENVIRONMENT DIVISION.",
                   "       CONFIGURATION SECTION.",
                   *parts["environment"],
                   "       DATA DIVISION.",
                   "       WORKING-STORAGE SECTION.",
                   *data,
                   "       01  FORM-FILE                   PIC X(1024).",
                   "       01  FORM-PATH                   PIC X(1025).",
                   "       01  LINE-BUFFER                 PIC X(256).",
                   "       PROCEDURE DIVISION.",
                   *parts["procedure"],
                   "           STOP RUN."]
        source = os.path.join(self.args.work, f"snippet{n}.cob")
        with open(source, "w", encoding="utf-8") as f:
            f.write("\n".join(program) + "\n")
        done = run(["cobc", "-fsyntax-only", "-fixed", "-Wcolumn-overflow", "-Werror=column-overflow",
                    "-I", os.path.join(self.args.source, "include"), source], cwd=self.args.work)
        if done.returncode != 0:
            self.fail(start, f"the COBOL block does not compile ({source}):\n{done.stdout}{done.stderr}")

    def c(self, start, lines, n):
        source = os.path.join(self.args.work, f"snippet{n}.c")
        with open(source, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        program = os.path.join(self.args.work, f"snippet{n}")
        done = run(["cc", "-Wall", "-Werror", "-I", os.path.join(self.args.stage, "include"), source,
                    "-L", self.args.libdir, "-ltravolen", "-o", program], cwd=self.args.work)
        if done.returncode != 0:
            self.fail(start, f"the C block does not compile:\n{done.stdout}{done.stderr}")
            return
        # A program: it converts an example as the command does.
        form = os.path.join(self.args.source, "examples", "order-entry.json")
        done = subprocess.run([program, form], capture_output=True, env=self.env())
        with open(os.path.join(self.args.source, "examples", "expected", "order-entry.fixed.cpy"), "rb") as f:
            expected = f.read()
        if done.returncode != 0 or done.stdout != expected:
            self.fail(start, f"the C program gives exit {done.returncode} and not the expected copybook "
                             f"of order-entry.json:\n{done.stderr.decode(errors='replace')}")
        shutil.copy(source, os.path.join(self.shell_dir(), "caller.c"))

    def env(self):
        return dict(os.environ, PATH=os.path.join(self.args.stage, "bin") + os.pathsep + os.environ["PATH"],
                    LD_LIBRARY_PATH=self.args.libdir, LIBRARY_PATH=self.args.libdir,
                    PKG_CONFIG_LIBDIR=os.path.join(self.args.libdir, "pkgconfig"), PKG_CONFIG_PATH="")

    def shell_dir(self):
        """A folder with what the README's commands work on: the example
        forms, some in screens/ and reports/, and the COBOL sample."""
        folder = os.path.join(self.args.work, "shell")
        if not os.path.isdir(folder):
            examples = os.path.join(self.args.source, "examples")
            os.makedirs(os.path.join(folder, "screens"))
            os.makedirs(os.path.join(folder, "reports"))
            for name in os.listdir(examples):
                if name.endswith(".json"):
                    shutil.copy(os.path.join(examples, name), folder)
                    shutil.copy(os.path.join(examples, name),
                                os.path.join(folder, "reports" if name.startswith("sales") else "screens"))
            shutil.copy(os.path.join(examples, "cobol", "convert.cob"), folder)
        return folder

    def sh(self, start, lines):
        for offset, line in enumerate(lines):
            command = line.strip()
            if not command or command.startswith("#") or command.startswith(NOT_RUN):
                continue
            command = command.replace("/usr/local", self.args.stage)
            done = run(["bash", "-euo", "pipefail", "-c", command], cwd=self.shell_dir(), env=self.env())
            if done.returncode != 0:
                self.fail(start + offset, f"the command fails (exit {done.returncode}): {command}\n"
                                          f"{done.stdout}{done.stderr}")

    def rule(self, start, lines):
        """A make block that is a rule of its own: it makes a copybook in a
        folder holding forms/order-entry.json."""
        folder = os.path.join(self.args.work, f"make{start}")
        os.makedirs(os.path.join(folder, "forms"))
        shutil.copy(os.path.join(self.args.source, "examples", "order-entry.json"), os.path.join(folder, "forms"))
        with open(os.path.join(folder, "Makefile"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        done = run(["make", "copybooks/order-entry.cpy"], cwd=folder, env=self.env())
        made = os.path.join(folder, "copybooks", "order-entry.cpy")
        with open(os.path.join(self.args.source, "examples", "expected", "order-entry.fixed.cpy"), "rb") as f:
            expected = f.read()
        if done.returncode != 0 or not os.path.exists(made) or open(made, "rb").read() != expected:
            self.fail(start, f"the make rule does not make the expected copybook of order-entry.json:\n"
                             f"{done.stdout}{done.stderr}")

    def form(self, start, lines, n):
        if not any('"items"' in line for line in lines):
            return  # a layout or another example of output
        form = os.path.join(self.args.work, f"form{n}.json")
        with open(form, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        done = subprocess.run(["travolen", form], capture_output=True, env=self.env())
        if done.returncode != 0 or done.stderr or not done.stdout:
            self.fail(start, f"the form is not converted cleanly (exit {done.returncode}):\n"
                             f"{done.stderr.decode(errors='replace')}")

    def project(self, start, lines, name):
        """A build file of the README is the one that the build integration
        test builds (its leading comment aside)."""
        path = os.path.join(self.args.source, "tests", "build_integration", "project", name)
        with open(path, encoding="utf-8") as f:
            tested = [line.rstrip("\n") for line in f]
        while tested and tested[0].startswith("#"):
            tested.pop(0)
        if lines != tested:
            self.fail(start, f"the block is not the project built by tests/build_integration ({path})")


def snippets(o):
    args = SimpleNamespace(**{name: o.one(name) for name in ("readme", "source", "stage", "libdir", "work")})
    for name in ("readme", "source", "stage", "libdir", "work"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    check = Check(args)
    counts = {}
    # C first: the shell blocks compile the README's caller.
    found = sorted(blocks(args.readme), key=lambda b: b[0] != "c")
    for n, (language, start, lines) in enumerate(found):
        counts[language] = counts.get(language, 0) + 1
        if language == "cobol":
            check.cobol(start, lines, n)
        elif language == "c":
            check.c(start, lines, n)
        elif language == "sh":
            check.sh(start, lines)
        elif language == "json":
            check.form(start, lines, n)
        elif language == "cmake":
            check.project(start, lines, "CMakeLists.txt")
        elif language == "make" and any(line.startswith("include ") for line in lines):
            check.project(start, lines, "Makefile")
        elif language == "make":
            check.rule(start, lines)
    print("README blocks:", ", ".join(f"{count} {language or 'plain'}" for language, count in sorted(counts.items())))
    if check.failures:
        raise Failure("\n".join(check.failures))
