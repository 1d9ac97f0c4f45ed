"""Small COBOL programs that COPY written copybooks, for cobc to judge."""
from pathlib import Path

from runner import run


def copy_program(copybooks, storage="", statements=""):
    """A program whose working storage COPYs each of copybooks (short names
    in the program's folder, so that the COPY statements stay within the
    columns of the reference format), then holds storage; its procedure
    division runs statements, then STOP RUN."""
    copies = "".join(f'       COPY "{name}".\n' for name in copybooks)
    return ("       IDENTIFICATION DIVISION.\n"
            "       PROGRAM-ID. CHECKCPY.\n"
            "       DATA DIVISION.\n"
            "       WORKING-STORAGE SECTION.\n"
            f"{copies}{storage}"
            "       PROCEDURE DIVISION.\n"
            f"{statements}"
            "           STOP RUN.\n")


def syntax_check(cobc, folder, source, flags=()):
    """cobc -fsyntax-only on the program text source, written into folder as
    check.cob; returns (exit status, cobc's messages as text)."""
    Path(folder, "check.cob").write_text(source, encoding="utf-8")
    status, out, err = run([cobc, *flags, "-fsyntax-only", "check.cob"], cwd=folder)
    return status, (out + err).decode("utf-8", "replace")


def long_line_flags(options):
    """The flags that let cobc read a copybook written with options."""
    return ["-ftext-column=250"] if "--long-lines" in options else []
