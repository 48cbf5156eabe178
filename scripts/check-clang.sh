#!/usr/bin/env bash
# Checks the Qt-free libraries and their tests with clang as well: a second CMake tree
# configured with clang (build-clang/, or $QZ_CLANG_DIR) gives the compile commands, and
# every unit that includes no Qt is parsed with -fsyntax-only under the tree's warning
# flags as errors (no code is made). A construct one compiler takes and the other
# refuses is caught when it lands.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="$(pwd)/${QZ_CLANG_DIR:-build-clang}"
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DQZ_WERROR=ON >/dev/null
rm -rf "$dir/syntax"
cmake -DTREE="$dir" -P scripts/clang-syntax.cmake
ninja -C "$dir/syntax" -k 0 ${QZ_CLANG_JOBS:+-j "$QZ_CLANG_JOBS"}
