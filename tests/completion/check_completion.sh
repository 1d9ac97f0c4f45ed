#!/usr/bin/env bash
# Sources the bash completion of travolen and checks what it offers:
# the options for "--enc<TAB>", "--<TAB>" (every long option that --help
# names, and no other) and "-<TAB>" (the short ones too), the encodings for "-e <TAB>" and
# "--encoding=<TAB>", "json" for "--layout=<TAB>", folders after
# --output-dir, form files for a plain word.
#   check_completion.sh COMPLETION-FILE TRAVOLEN-COMMAND SCRATCH-FOLDER
set -u
completion=$1 command=$2 scratch=$3
# shellcheck source=/dev/null
source "$completion"
failed=0

# Completion of the words given; the cursor is on the last one.
offered() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _travolen
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

expect() { # what, wanted, got
    if [ "$2" != "$3" ]; then
        echo "$1: offered \"$3\", expected \"$2\"" >&2
        failed=1
    fi
}

expect "--enc" "--encoding" "$(offered travolen --enc)"
expect "--pre" "--prefix --prefix-after --prefix-national" "$(offered travolen --pre)"
expect "-e <TAB>" "euc-jp shift_jis utf-8 utf-8-le" "$(offered travolen -e '')"
expect "-e utf" "utf-8 utf-8-le" "$(offered travolen -e utf)"
expect "--encoding=<TAB>" "euc-jp shift_jis utf-8 utf-8-le" "$(offered travolen --encoding = '')"
expect "--encoding=s" "shift_jis" "$(offered travolen --encoding = s)"
expect "--prefix <TAB>" "" "$(offered travolen --prefix '')"
expect "--layout=<TAB>" "json" "$(offered travolen --layout = '')"

# Every long option of the help, and only those.
help_options=$("$command" --help | grep -oE -- '--[a-z0-9][a-z0-9-]*' | sort -u | tr '\n' ' ' | sed 's/ $//')
expect "--<TAB> against --help" "$help_options" "$(offered travolen --)"

# "-<TAB>" offers the short options of the help too; "--<TAB>" the long ones only.
help_short=$("$command" --help | grep -oE -- '^  -[a-z],' | tr -d ' ,')
all_options=$(printf '%s\n' $help_short $help_options | sort | tr '\n' ' ' | sed 's/ $//')
expect "-<TAB> against --help" "$all_options" "$(offered travolen -)"
expect "-e against --help" "-e" "$(offered travolen -e)"

# Form files: .json files and folders, not other files.
rm -rf "$scratch" && mkdir -p "$scratch/forms" && cd "$scratch" || exit 1
touch order.json notes.txt
expect "a form file" "forms order.json" "$(offered travolen '')"
expect "--layout <TAB>" "forms order.json" "$(offered travolen --layout '')"
expect "--output-dir <TAB>" "forms" "$(offered travolen --output-dir '')"
exit $failed
