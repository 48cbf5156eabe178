#!/usr/bin/env bash
# check-command-ids.sh passes on the tree, fails on a copy with a command id planted as
# a number in code or in a comment, and still passes on a copy with a number that is no
# command id, a command id inside a string literal or on a line that says it is none.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/tests/planted-lines.sh
source "$root/scripts/tests/planted-lines.sh"

# outcome (pass or fail), file (made when missing), line appended to it
cases=(
  'fail|qzstudio/mainframe/tests/Planted.cpp|int saveAll = 32831;'
  'fail|qzstudio/core/UiTexts.cpp|// 57634 copies the selection'
  'fail|qzstudio/sheeteditor/qt/SchemaEditorView.h|  case 32842: break;'
  'fail|plclink/Planted.h|constexpr int kLast=59393;'
  'pass|qzstudio/mainframe/tests/Planted.cpp|int notACommand = 32769;'
  'pass|qzstudio/mainframe/tests/Planted.cpp|int longer = 132831, dotted = 32831.5;'
  'pass|qzstudio/mainframe/tests/Planted.cpp|const char* text = "MSG CODE=32831";'
  'pass|qzstudio/watches/Planted.h|int pane = 32938;  // a pane id, not a command id'
  'pass|qzstudio/core/ActionTable.h|// 32831 is spelt here'
)

judge_planted "$root/scripts/check-command-ids.sh" "${cases[@]}"
echo "check-command-ids.sh: ${#cases[@]} planted numbers judged as expected"
