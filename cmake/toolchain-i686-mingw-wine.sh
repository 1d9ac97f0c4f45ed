#!/bin/sh
# Runs a Windows program of the cross build under Wine: no debug output, no
# prompts to install Mono or Gecko, no desktop menu entries, and a Wine prefix of its own in the build
# folder (created by the first start, which takes a few seconds).
#
#   TRAVOLEN_WINEPREFIX  the prefix (default: wineprefix beside the build's
#                        CMakeCache.txt, found from the current directory)
#   TRAVOLEN_WINE_LOCALE locale that sets Wine's ANSI code page, e.g.
#                        ja_JP.UTF-8 for code page 932 (default: C.UTF-8,
#                        which gives code page 1252)
if [ -z "${TRAVOLEN_WINEPREFIX:-}" ]; then
  dir=$(pwd)
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do
    dir=$(dirname "$dir")
  done
  [ "$dir" = / ] && dir=$(pwd)
  TRAVOLEN_WINEPREFIX="$dir/wineprefix"
fi
mkdir -p "$TRAVOLEN_WINEPREFIX"
export WINEPREFIX="$TRAVOLEN_WINEPREFIX"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win32
export LC_ALL="${TRAVOLEN_WINE_LOCALE:-C.UTF-8}"
exec wine "$@"
