#!/usr/bin/env bash
# check-command-ids.sh passes on the tree, fails on a copy with a command id planted as
# a number in code or in a comment, and still passes on a copy with a number that is no
# command id, a command id inside a string literal or on a line that says it is none.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/scripts/check-command-ids.sh"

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
  elif [ "$outcome" = fail ] && ! grep -qF "$file" "$copy/.out"; then
    echo "FAIL: the report of '$line' does not name $file"
    cat "$copy/.out"
    status=1
  fi
  if [ -f "$copy/$file.keep" ]; then mv "$copy/$file.keep" "$copy/$file"; else rm "$copy/$file"; fi
  rmdir -p --ignore-fail-on-non-empty "$copy/$(dirname "$file")" 2>/dev/null || true
done
[ "$status" -eq 0 ] && echo "check-command-ids.sh: ${#cases[@]} planted numbers judged as expected"
exit "$status"
