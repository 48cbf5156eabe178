#!/usr/bin/env bash
# Sets up the machine, builds the IDE and what it uses while it runs (the CMake target
# "ide": no test program) and starts it. The build puts the
# program in build/qzstudio/ with a root file beside it (veltrona.dat) that names it
# and the data folder build/data/ holding the default config.xml. Without a
# display it runs on a virtual one (xvfb-run) and says so. Arguments go to the program.
#
# The IDE starts the simulated controller (build/plcsim/plcsim_link) on a free local
# port and points its controller link at it, unless its Port settings name a real
# controller or --no-simulator is given; the simulator ends with the IDE.
set -euo pipefail
cd "$(dirname "$0")/.."
arguments=(--simulator "$PWD/build/plcsim/plcsim_link")
for argument in "$@"; do
  if [ "$argument" = "--no-simulator" ]; then
    arguments=()
  fi
done
for argument in "$@"; do
  [ "$argument" = "--no-simulator" ] || arguments+=("$argument")
done
QZ_BUILD_TARGETS=ide bash scripts/build.sh
program=build/qzstudio/qzstudio
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "qzstudio: no display, so it runs on a virtual screen nobody sees; stop it with Ctrl+C," \
    "or get a picture of its window: bash scripts/run.sh [FILE.qzw] --screenshot shot.png" >&2
  # The program tells why a start is refused on stderr only: no box nobody can see.
  export QZSTUDIO_VIRTUAL_SCREEN=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "${arguments[@]}"
fi
exec "$program" "${arguments[@]}"
