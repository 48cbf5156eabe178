#!/usr/bin/env bash
# Judges a tree check on planted lines; sourced by the checks' tests.
#   judge_planted CHECK CASE...
# CHECK is a script taking a source root. It must pass on the tree; then each CASE,
# "pass|FILE|LINE" or "fail|FILE|LINE", appends LINE to FILE (made when missing) in a
# copy of the tree, expects that outcome of the check and, on a failure, a report that
# names FILE's folder; the copy's FILE is put back after each case. Returns 1 when any
# case is judged otherwise.
judge_planted() {
  local check=$1
  shift
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  bash "$check" "$root" >/dev/null || {
    bash "$check" "$root"
    echo "FAIL: the tree itself does not pass"
    return 1
  }

  local copy
  copy=$(mktemp -d)
  tar -C "$root" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$copy" -xf -

  local status=0 entry expected file line outcome
  for entry in "$@"; do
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
  rm -rf "$copy"
  return "$status"
}
