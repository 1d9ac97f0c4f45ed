#!/bin/sh
# Runs a Windows program of the cross build under Wine: no debug output, no
# prompts to install Mono or Gecko, no desktop menu entries, and a Wine
# prefix of the build's own (created by the first start, which takes a few
# seconds).
#
#   toolchain-i686-mingw-wine.sh [--prefix DIR] PROGRAM [ARGUMENTS...]
#
#   --prefix DIR         the prefix; the toolchain passes the build folder's
#                        wineprefix
#   TRAVOLEN_WINEPREFIX  the prefix, when set (it wins over --prefix)
#   TRAVOLEN_WINE_LOCALE locale that sets Wine's ANSI code page, e.g.
#                        ja_JP.UTF-8 for code page 932 (default: C.UTF-8,
#                        which gives code page 1252)
prefix=
if [ "${1:-}" = --prefix ]; then
  prefix=$2
  shift 2
fi
[ -n "${TRAVOLEN_WINEPREFIX:-}" ] && prefix=$TRAVOLEN_WINEPREFIX
if [ -z "$prefix" ]; then
  echo "toolchain-i686-mingw-wine.sh: no Wine prefix: pass --prefix DIR or set TRAVOLEN_WINEPREFIX" >&2
  exit 125
fi
TRAVOLEN_WINEPREFIX=$prefix
mkdir -p "$TRAVOLEN_WINEPREFIX"
export WINEPREFIX="$TRAVOLEN_WINEPREFIX"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win32
export LC_ALL="${TRAVOLEN_WINE_LOCALE:-C.UTF-8}"
exec wine "$@"
