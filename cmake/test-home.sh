#!/bin/sh
# test-home.sh FONTS.conf PROGRAM [ARGUMENTS...]
# Runs a test program with a home folder and XDG base folders of its own, removed when
# it ends, and with the font set FONTS.conf names: no test reads what a user's
# sessions wrote, and none depends on the fonts the machine has. The test
# registration (QzTargets.cmake) starts every test through it.
export FONTCONFIG_FILE="$1"
shift
home=$(mktemp -d "${TMPDIR:-/tmp}/qztest-home.XXXXXX") || exit 1
trap 'rm -rf "$home"' EXIT
export HOME="$home"
export XDG_CONFIG_HOME="$home/.config"
export XDG_STATE_HOME="$home/.local/state"
export XDG_CACHE_HOME="$home/.cache"
export XDG_DATA_HOME="$home/.local/share"
export XDG_RUNTIME_DIR="$home/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR" || exit 1
"$@"
