#!/bin/bash
# Rebuilds the word lists from the installed cobc: for each dialect, every
# word that `cobc -std=NAME --list-reserved` reports and that cobc refuses as
# a data-name, or takes for a clause instead of a name (as it takes JUST or
# COMP-5). FILLER is left out: the generator writes it on purpose.
#   bash copybook/check/dialects/make-lists.sh     (about half a minute)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# probe DIALECT WORD: prints WORD when the copybook entry with WORD as its
# data-name does not compile, or does not compile as a name.
probe() {
    local std=$1 word=$2 dir
    dir=$(mktemp -d -p "$work")
    local head='       IDENTIFICATION DIVISION.
       PROGRAM-ID. PROBE.
       DATA DIVISION.
       WORKING-STORAGE SECTION.'
    printf '%s\n       01  R.\n           05  %s PIC X.\n       PROCEDURE DIVISION.\n           MOVE SPACE TO %s.\n           STOP RUN.\n' \
        "$head" "$word" "$word" > "$dir/item.cob"
    printf '%s\n       01  %s.\n           05  F PIC X.\n       PROCEDURE DIVISION.\n           STOP RUN.\n' \
        "$head" "$word" > "$dir/record.cob"
    if ! cobc -std="$std" -fsyntax-only "$dir/item.cob" >/dev/null 2>&1 ||
       ! cobc -std="$std" -fsyntax-only "$dir/record.cob" >/dev/null 2>&1; then
        echo "$word"
    fi
    rm -rf "$dir"
}
export -f probe
export work

for std in default cobol85 cobol2002 cobol2014 ibm mf; do
    cobc -std="$std" --list-reserved |
        awk '/^Reserved Words/{next} /^Extra/{next} /^Internal/{exit} NF==0{next} {print $1}' |
        grep -vx FILLER | sort -u |
        xargs -P 6 -I{} bash -c "probe $std {}" | LC_ALL=C sort -u > "$here/$std.words"
    echo "$std: $(wc -l < "$here/$std.words") words"
done
