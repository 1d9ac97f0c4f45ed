#!/usr/bin/env bash
# The manual page renders without a warning, and names every long option
# that travolen --help names.
#   check_man.sh MAN-PAGE TRAVOLEN-COMMAND
set -u
page=$1 command=$2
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
exit $failed
