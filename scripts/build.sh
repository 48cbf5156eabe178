#!/usr/bin/env bash
# Configures and builds the whole tree into build/, or into $QZ_BUILD_DIR (extra
# arguments go to cmake). $QZ_BUILD_TARGETS, when set, names the only targets built.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
dir="${QZ_BUILD_DIR:-build}"
# Compiler cache entries keyed on paths inside the checkout, so that every clone shares them.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
cmake -S . -B "$dir" -G Ninja -DQZ_WERROR=$werror "$@"
# shellcheck disable=SC2086
cmake --build "$dir" --parallel "$(nproc)" ${QZ_BUILD_TARGETS:+--target $QZ_BUILD_TARGETS}
