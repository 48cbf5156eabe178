#!/usr/bin/env bash
# Sets up the machine, builds everything and starts the IDE. The build puts the
# program in build/qzstudio/ with a root file beside it (veltrona.dat) that names it
# and the data folder build/data/ holding the default config.xml. Without a
# display it runs on a virtual one (xvfb-run). Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
program=build/qzstudio/qzstudio
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "$@"
fi
exec "$program" "$@"
