#!/usr/bin/env bash
# Checks (default) or applies (--fix) the tree's .clang-format to every C++ file git knows.
# clang-format 14 is pinned: other versions format some constructs differently.
set -euo pipefail
cd "$(dirname "$0")/.."
tool=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$tool" ]; then
  echo "format: clang-format 14 is missing (scripts/deps.sh installs it)" >&2
  exit 2
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.cc' '*.hpp')
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$tool" -i
  exit 0
fi
drift=$(printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$tool" --dry-run 2>&1 | grep -o '^[^:]*:[0-9]*:[0-9]*: warning' | cut -d: -f1 | sort -u || true)
if [ -n "$drift" ]; then
  echo "format: these files differ from .clang-format (run 'make format' to fix them):"
  printf '  %s\n' $drift
  exit 1
fi
echo "format: ${#files[@]} files match .clang-format"
