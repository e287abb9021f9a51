#!/usr/bin/env bash
# Configures and builds one build tree. Usage: scripts/build.sh [normal|sanitize|fuzz] [make targets...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-normal}; shift || true
case "$kind" in
  normal)   dir="$root/build";          flags=() ;;
  sanitize) dir="$root/build-sanitize"; flags=(-DPARING_SANITIZE=ON -DPARING_BENCH=OFF) ;;
  fuzz)     dir="$root/build-fuzz";     flags=(-DPARING_FUZZ=ON -DPARING_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "build.sh: unknown build kind '$kind' (normal, sanitize, fuzz)" >&2; exit 2 ;;
esac
jobs=${PARING_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}
# A compiler cache, where one is installed, makes rebuilds of another checkout cheap.
if command -v ccache >/dev/null 2>&1; then
  flags+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs" ${1:+--target "$@"}
