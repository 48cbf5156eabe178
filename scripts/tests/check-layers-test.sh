#!/usr/bin/env bash
# check-layers.sh passes on the tree, fails on a copy with one include planted across a
# layer, and still passes on a copy with one include planted where the layers allow it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/scripts/check-layers.sh"

bash "$check" "$root" >/dev/null || {
  bash "$check" "$root"
  echo "FAIL: the tree itself does not pass"
  exit 1
}

copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
tar -C "$root" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$copy" -xf -

# outcome (pass or fail), file (made when missing), line appended to it
cases=(
  'fail|qzstudio/controls/TreeControl.h|#include <QWidget>'
  'fail|qzstudio/core/UiTexts.cpp|#include <QtCore/QString>'
  'fail|qzstudio/controls/TreeControl.cpp|#include "qzstudio/controls/qt/kQC_TreeCtrl.h"'
  'fail|qzstudio/workspace/WorkspaceTree.h|#include "platform/qt/QtFont.h"'
  'fail|commons/text/kQC_String.h|#include <QString>'
  'fail|qzstudio/core/UiTexts.h|#include "qzstudio/mainframe/ToolbarTable.h"'
  'fail|qzstudio/boards/TargetBoard.cpp|#include "qzstudio/build/ArmBuild.h"'
  'fail|qzstudio/docbase/qt/QZ3DocViewFrameBase.cpp|#include "qzstudio/workspacepane/WorkSpaceBarWnd.h"'
  'fail|qzstudio/core/UiTexts.cpp|#include "qzstudio/nosucharea/Thing.h"'
  'fail|qzstudio/newarea/Thing.cpp|#include <string>'
  'pass|qzstudio/docbase/qt/Planted.h|#include <QWidget>'
  'pass|qzstudio/messageview/COutputWnd.h|#include <QTimer>'
  'pass|qzstudio/workspace/WorkspaceTree.h|#include "qzstudio/core/UiTexts.h"'
  'pass|qzstudio/core/tests/Planted.cpp|#include "qzstudio/mainframe/ToolbarTable.h"'
  'pass|qzstudio/core/UiTexts.cpp|// #include <QString>'
)

status=0
for entry in "${cases[@]}"; do
  IFS='|' read -r expected file line <<<"$entry"
  mkdir -p "$copy/$(dirname "$file")"
  [ -f "$copy/$file" ] && cp "$copy/$file" "$copy/$file.keep"
  echo "$line" >>"$copy/$file"
  outcome=pass
  bash "$check" "$copy" >"$copy/.out" || outcome=fail
  if [ "$outcome" != "$expected" ]; then
    echo "FAIL: '$line' in $file: expected $expected, got $outcome"
    cat "$copy/.out"
    status=1
  elif [ "$outcome" = fail ] && ! grep -q "$(dirname "$file")" "$copy/.out"; then
    echo "FAIL: the report of '$line' does not name $(dirname "$file")"
    cat "$copy/.out"
    status=1
  fi
  if [ -f "$copy/$file.keep" ]; then mv "$copy/$file.keep" "$copy/$file"; else rm "$copy/$file"; fi
  rmdir -p --ignore-fail-on-non-empty "$copy/$(dirname "$file")" 2>/dev/null || true
done
[ "$status" -eq 0 ] && echo "check-layers.sh: ${#cases[@]} planted includes judged as expected"
exit "$status"
