#!/usr/bin/env bash
# The manual page renders without a warning, and names every long option
# that travolen --help names. Given the PREFIX it was installed into, every
# path it names lies under PREFIX and exists there, among them the README
# that describes the form's keys and both JSON Schemas.
#   check_man.sh MAN-PAGE TRAVOLEN-COMMAND [PREFIX]
set -u
page=$1 command=$2 prefix=${3:-}
installed=$page
if [ -n "$prefix" ]; then
    # The layout is checked as installed in /usr/local: a staging prefix's
    # long paths would not fit in 80 columns.
    page=$(mktemp --suffix=.1)
    trap 'rm -f "$page"' EXIT
    zcat -f "$installed" | sed "s|$prefix/|/usr/local/|g" >"$page"
fi
failed=0
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    echo "man --warnings -l $page:" >&2
    echo "$warnings" >&2
    failed=1
fi
text=$(MANWIDTH=200 man -l "$page" 2>/dev/null | col -b)
if ! grep -q '^NAME' <<<"$text" || ! grep -q 'travolen - ' <<<"$text"; then
    echo "$page renders no NAME section" >&2
    failed=1
fi
for option in $("$command" --help | grep -oE -- '--[a-z0-9][a-z0-9-]*' | sort -u); do
    if ! grep -qe "$option\b" <<<"$text"; then
        echo "$page does not describe $option" >&2
        failed=1
    fi
done
if [ -n "$prefix" ]; then
    # Rendered wide enough that no path is broken across lines.
    wide=$(MANWIDTH=2000 man -l "$installed" 2>/dev/null | col -b)
    paths=$(grep -oE '(^|[ (])/[^ ;,()]*[A-Za-z0-9]' <<<"$wide" | sed 's/^[ (]//' | grep -vE '^//|^/\*' | sort -u)
    for wanted in share/doc/travolen/README.md share/travolen/form.schema.json share/travolen/layout.schema.json; do
        if ! grep -qxF "$prefix/$wanted" <<<"$paths"; then
            echo "$installed does not name $prefix/$wanted" >&2
            failed=1
        fi
    done
    while read -r path; do
        case $path in
        "$prefix"/*) [ -e "$path" ] || { echo "$installed names $path, which is not installed" >&2; failed=1; } ;;
        *) echo "$installed names $path, outside the installation prefix $prefix" >&2; failed=1 ;;
        esac
    done <<<"$paths"
fi
exit $failed
