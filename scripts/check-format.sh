#!/usr/bin/env bash
# Fails when a tracked C or C++ file differs from the tree's style (.clang-format);
# `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."
if report=$(git ls-files '*.h' '*.hpp' '*.c' '*.cpp' | xargs clang-format --dry-run -Werror 2>&1); then
  echo "Every C and C++ file is in the tree's style."
  exit 0
fi
echo "Files that differ from the tree's style (clang-format -i FILE):"
echo "$report" | grep -oE '^[^:[:space:]]+\.(h|hpp|c|cpp):' | tr -d ':' | sort -u
exit 1
