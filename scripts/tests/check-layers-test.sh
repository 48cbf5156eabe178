#!/usr/bin/env bash
# check-layers.sh passes on the tree, fails on a copy with one include planted across a
# layer, and still passes on a copy with one include planted where the layers allow it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/tests/planted-lines.sh
source "$root/scripts/tests/planted-lines.sh"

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

judge_planted "$root/scripts/check-layers.sh" "${cases[@]}"
echo "check-layers.sh: ${#cases[@]} planted includes judged as expected"
