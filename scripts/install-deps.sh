#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build and test the project.
#   scripts/install-deps.sh            native build, tests, cobc check
#   scripts/install-deps.sh --windows  also the i686 cross compiler, Wine, and
#                                      GoogleTest built for i686 Windows
# As root it installs with apt-get; otherwise it names the packages to install.
set -euo pipefail

windows=0
[ "${1:-}" = "--windows" ] && windows=1

native_pkgs=(build-essential cmake ninja-build pkg-config git
             libgtest-dev libgmock-dev googletest libbenchmark-dev
             rapidjson-dev gnucobol3 locales
             python3 python3-jsonschema man-db groff-base
             clang libclang-rt-dev llvm
             lintian dpkg-dev fakeroot strace)
windows_pkgs=(g++-mingw-w64-i686 wine wine32:i386)

# A package whose triggers another dpkg run has yet to process (man-db while
# a package with a manual page is installed) is installed all the same.
installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -qE '^install ok (installed|triggers-pending|triggers-awaited)$'
}
missing=()
for p in "${native_pkgs[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ "$windows" = 1 ]; then
  for p in "${windows_pkgs[@]}"; do
    installed "$p" || missing+=("$p")
  done
fi

if [ "${#missing[@]}" -gt 0 ]; then
  if [ "$(id -u)" != 0 ]; then
    echo "install-deps: missing packages: ${missing[*]}" >&2
    [ "$windows" = 1 ] && echo "install-deps: first run: dpkg --add-architecture i386 && apt-get update" >&2
    echo "install-deps: run as root: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  if [ "$windows" = 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Locales used by the tests: the Linux build takes the ANSI code page from LC_CTYPE,
# and Wine takes code page 932 from a Japanese locale.
have_locale() { locale -a 2>/dev/null | tr 'A-Z' 'a-z' | tr -d '-' | grep -qx "$1"; }
make_locale() { # name charmap
  if [ "$(id -u)" = 0 ]; then
    localedef -c -i ja_JP -f "$2" "$1" >/dev/null 2>&1 || true
  else
    echo "install-deps: locale $1 missing; run as root: localedef -c -i ja_JP -f $2 $1" >&2
  fi
}
have_locale ja_jp.utf8 || make_locale ja_JP.UTF-8 UTF-8
have_locale ja_jp.sjis || make_locale ja_JP.SJIS SHIFT_JIS
have_locale ja_jp.eucjp || make_locale ja_JP.eucJP EUC-JP

# Debian packages GoogleTest for the host only, and its sources. The cross
# build finds it as a package like any other: built once from those sources
# with the project's toolchain and installed into build/deps/i686-w64-mingw32,
# which the toolchain searches as a root of its own. The header-only JSON
# library is installed there too, so that the cross build never puts the
# host's /usr/include on its include path.
if [ "$windows" = 1 ]; then
  root=$(cd "$(dirname "$0")/.." && pwd)
  prefix=$root/build/deps/i686-w64-mingw32
  if [ ! -f "$prefix/include/rapidjson/reader.h" ]; then
    mkdir -p "$prefix/include"
    cp -R /usr/include/rapidjson "$prefix/include/"
  fi
  if [ ! -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
    work=$root/build/deps/googletest-i686
    log=$root/build/deps/googletest-i686.log
    mkdir -p "$root/build/deps"
    if ! { cmake -S /usr/src/googletest -B "$work" -G Ninja \
             -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-mingw.cmake" -DCMAKE_BUILD_TYPE=Release \
             -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$prefix" &&
           cmake --build "$work" && cmake --install "$work"; } >"$log" 2>&1; then
      cat "$log" >&2
      echo "install-deps: GoogleTest for i686 Windows could not be built (log above, also in $log)" >&2
      exit 1
    fi
  fi
fi
exit 0
