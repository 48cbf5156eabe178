#!/usr/bin/env bash
# Sets up the machine; checks the style of the C and C++ files, the IDE's layers, that
# no operating-system call sits outside platform/ and that every command id is written by
# its name; builds everything and runs all tests;
# parses the Qt-free libraries and their tests with clang as well (check-clang.sh);
# then builds the test programs that hold the readers' mutated-input loops, and the
# debug diagram's real-window program (scripts/sanitizer-tests.txt), again with
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/) and runs them there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh
bash scripts/check-layers.sh
bash scripts/check-os-calls.sh
bash scripts/check-command-ids.sh
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 0700 "$XDG_RUNTIME_DIR"

# Many tests wait rather than compute (a controller's answer lost on purpose and its
# time-out run out, a window under a virtual X server): twice as many tests at once as
# there are cores keep the cores busy.
test_jobs=$(($(nproc) * 2))

start=$SECONDS
# Line tables only: CI reads no variables in a debugger, and the smaller debug
# information saves compile and link time.
bash scripts/build.sh -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
echo "plain build: $((SECONDS - start)) s"
start=$SECONDS
ctest --test-dir build --output-on-failure --parallel "$test_jobs"
echo "plain tests: $((SECONDS - start)) s"

start=$SECONDS
bash scripts/check-clang.sh
echo "clang syntax pass: $((SECONDS - start)) s"

start=$SECONDS
programs=$(grep -v '^#' scripts/sanitizer-tests.txt | xargs)
# Light optimisation and line tables only: the sanitizer build costs about half the
# compile time of a full debug build and still names file and line in its reports. The
# standard library checks its indexes too: a read past a vector's elements but within
# its reserved room is one AddressSanitizer cannot see. The test programs' own code (never
# instrumented) and the test equipment (no reader under test) are linked from the plain
# tree, not compiled again (QZ_PLAIN_TREE).
QZ_BUILD_DIR=build-asan QZ_BUILD_TARGETS="$programs" bash scripts/build.sh -DQZ_SANITIZE=ON \
  -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g1 -DNDEBUG -D_GLIBCXX_ASSERTIONS" \
  -DCMAKE_C_FLAGS_SANITIZE="-O1 -g1 -DNDEBUG" -DQZ_PLAIN_TREE="$PWD/build"
echo "sanitizer build: $((SECONDS - start)) s"
start=$SECONDS
export ASAN_OPTIONS="abort_on_error=0:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
ctest --test-dir build-asan --output-on-failure --parallel "$test_jobs" -L "^($(echo "$programs" | tr ' ' '|'))\$"
echo "sanitizer tests: $((SECONDS - start)) s"
