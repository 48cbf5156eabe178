#!/usr/bin/env bash
# Sets up the machine and builds everything. The IDE program is not there yet:
# this builds the libraries and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -x build/qzstudio/qzstudio ]; then
  exec build/qzstudio/qzstudio "$@"
fi
echo "Built the libraries into build/. The IDE program (qzstudio) is not part of the build yet."
