#!/usr/bin/env bash
# The cost per line of a paste waiting in wine's console, taken by the
# Windows console layer (bench/colagem_no_console.cpp). A figure for the
# README's table, not a test. Needs the Linux build with the Windows
# executables, and wine (bash .ci/wine).
#   bash bench/colagem_no_wine.sh [build folder] [lines...]
set -euo pipefail
build=${1:-build}
shift || true
exe=$build/windows-x86_64/colagem_no_console.exe
[[ -f $exe ]] || { echo "no $exe: build $build with the MinGW-w64 cross compilers" >&2; exit 1; }
# A prefix of its own, made on the first run, so that no test's is touched.
WINEPREFIX=$(realpath "$build")/wineprefix-bench
export WINEPREFIX WINEDEBUG=-all LC_ALL=C.UTF-8 \
  WINEDLLOVERRIDES=mscoree,mshtml= DISPLAY=
mkdir -p "$WINEPREFIX"
# A console needs a terminal, which script gives it; the figures go to a
# file, clear of what the console draws.
saida=$(mktemp)
trap 'rm -f "$saida"' EXIT
script -qec "/usr/lib/wine/wine64 $(printf '%q ' "$exe" "$@") >$saida" /dev/null </dev/null >/dev/null
tr -d '\r' <"$saida"
