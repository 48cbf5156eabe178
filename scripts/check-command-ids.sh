#!/usr/bin/env bash
# Fails when a command id is written as a bare number outside the command table.
# Usage: check-command-ids.sh [source root]
#
# The command ids are the names of qzstudio/core/ActionTable.h ("kCmdSaveAll = 32831,");
# that header is the one file that spells their numbers. Everywhere else in the C and
# C++ files (tests included) a number of 32768-59999 that is a command id is an error,
# in code and in comments alike, unless it stands in a string literal or its line says
# "not a command id" (a control or pane whose id is the same number).
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

table=qzstudio/core/ActionTable.h
ids=$(sed -nE 's/^[[:space:]]+kCmd[A-Za-z0-9_]+ = ([0-9]+),.*/\1/p' "$table" |
  awk '$1 >= 32768 && $1 <= 59999' | sort -u | paste -sd'|')
if [ -z "$ids" ]; then
  echo "$table names no command id"
  exit 1
fi

files=$(find . \( -path './build*' -o -path ./.git -o -path ./.cache \) -prune -o -type f \
  \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cpp' \) -print | sed 's|^\./||' |
  grep -vxF "$table" | sort)

# String literals are blanked before the numbers are looked for.
found=$(echo "$files" | xargs grep -nE "(^|[^[:alnum:]_.])($ids)([^[:alnum:]_.]|$)" /dev/null |
  grep -v 'not a command id' |
  awk -v ids="$ids" '{
    line = $0; sub(/^[^:]*:[^:]*:/, "", line)
    gsub(/"([^"\\]|\\.)*"/, "\"\"", line)
    if (match(line, "(^|[^[:alnum:]_.])(" ids ")([^[:alnum:]_.]|$)")) print
  }' || true)
if [ -n "$found" ]; then
  echo "Command ids written as numbers (use their names from $table):"
  echo "$found"
  exit 1
fi
echo "Every command id is written by its name outside $table."
