#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from the layout in .clang-format (run by CI).
# Usage: tools/check-format.sh [--fix]   --fix rewrites the files in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}" 2> >(head -n 40 >&2); then
  echo "check-format: files differ from .clang-format; tools/check-format.sh --fix rewrites them" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files keep the layout"
