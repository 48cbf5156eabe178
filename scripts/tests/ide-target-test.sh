#!/usr/bin/env bash
# The target "ide", all that scripts/run.sh builds, compiles and links no test program,
# no test library and no benchmark: the tests are built by the default target only.
# Arguments: the build folder (a Ninja tree) and the ninja program.
set -euo pipefail
build=$1
ninja=${2:-ninja}
commands=$("$ninja" -C "$build" -t commands ide)
[ -n "$commands" ] || { echo "ide: no command builds it" >&2; exit 1; }
test_steps=$(grep -E "(^| )-o [^ ]*(/tests/|testsupport/)|gtest|gmock|benchmark" <<<"$commands" || true)
if [ -n "$test_steps" ]; then
  echo "ide builds test equipment:" >&2
  head -5 <<<"$test_steps" >&2
  exit 1
fi
echo "ide: $(wc -l <<<"$commands") commands, none for a test"
