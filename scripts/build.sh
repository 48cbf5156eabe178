#!/usr/bin/env bash
# Configures and builds the whole tree into build/ (extra arguments go to cmake).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B build -G Ninja -DQZ_WERROR=$werror "$@"
cmake --build build --parallel "$(nproc)"
