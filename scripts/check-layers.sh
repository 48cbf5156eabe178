#!/usr/bin/env bash
# Fails when an include crosses the IDE's layers. Usage: check-layers.sh [source root]
#
# 1. Qt stays in Qt folders. A Qt header (<QWidget>, <QtCore/...>, <Qsci/...>) or a header
#    of a qt/ folder is included only from a qt/ folder (platform/qt/, <area>/qt/) or from
#    a folder that is Qt by nature (listed in qt_folders below, with their tests).
# 2. The areas of qzstudio/ stand in one order, lowest first: QZSTUDIO_AREAS in
#    qzstudio/CMakeLists.txt. An area includes only areas listed before it; its tests may
#    include any area. Every folder of qzstudio/ is listed and every listed area is a folder.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# Folders whose code is all Qt: the property dialog runtime, and the IDE's panes, splash
# window and program.
qt_folders='propdialogs|qzstudio/(dockingpanes|workspacepane|messageview|splashscreen|app)'

files=$(find . \( -path './build*' -o -path ./.git -o -path ./.cache \) -prune -o -type f \
  \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cpp' \) -print | sed 's|^\./||' | sort)
failed=0

# Whole-line comments are left out.
includes() { # pattern, files...
  local pattern=$1
  shift
  [ $# -eq 0 ] && return 0
  (grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*$pattern" "$@" /dev/null || true)
}

qt_pattern='(<Q[A-Za-z]|"([^"]*/)?qt/)'
outside_qt=$(echo "$files" | grep -vE "(^|/)qt/|^($qt_folders)/" || true)
found=$(includes "$qt_pattern" $outside_qt)
if [ -n "$found" ]; then
  echo "Qt included outside a qt/ folder (move the file to its area's qt/ folder):"
  echo "$found"
  failed=1
fi

read -ra areas <<<"$(sed -n '/^set(QZSTUDIO_AREAS/,/)/p' qzstudio/CMakeLists.txt |
  sed -e 's/set(QZSTUDIO_AREAS//' -e 's/)//' | tr '\n' ' ')"

folders=$(find qzstudio -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort)
unlisted=$(comm -23 <(echo "$folders") <(printf '%s\n' "${areas[@]}" | sort))
missing=$(comm -13 <(echo "$folders") <(printf '%s\n' "${areas[@]}" | sort))
if [ -n "$unlisted$missing" ]; then
  echo "QZSTUDIO_AREAS (qzstudio/CMakeLists.txt) and the folders of qzstudio/ differ:"
  for area in $unlisted; do echo "  qzstudio/$area is not listed"; done
  for area in $missing; do echo "  qzstudio/$area is listed but is no folder"; done
  failed=1
fi

sources=$(echo "$files" | grep -E '^qzstudio/[^/]+/' | grep -v '/tests/' || true)
up=$(includes '"qzstudio/[^/"]+/' $sources | awk -v order="${areas[*]}" '
  BEGIN { n = split(order, list, " "); for (i = 1; i <= n; ++i) rank[list[i]] = i }
  {
    split($0, path, "/"); from = path[2]
    match($0, /"qzstudio\/[^\/"]+\//); to = substr($0, RSTART + 10, RLENGTH - 11)
    if (to != from && (!(to in rank) || rank[to] > rank[from])) print $0 " (" from " includes " to ")"
  }')
if [ -n "$up" ]; then
  echo "Includes of an area listed later in QZSTUDIO_AREAS (qzstudio/CMakeLists.txt):"
  echo "$up"
  failed=1
fi

[ "$failed" -eq 0 ] && echo "The IDE's layers hold: Qt in qt/ folders, qzstudio's areas in their order."
exit "$failed"
