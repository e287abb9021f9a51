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
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$root" -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs" ${1:+--target "$@"}
