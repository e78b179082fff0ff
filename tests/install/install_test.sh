#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed game from a moved copy of
# that prefix, with a clean environment, so it can only find its data beside itself.
# Usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR plain|sanitized plays|missing-data
#   plays         the layout is the expected one, the program names no path of the source or
#                 build tree, and a headless mission of level 1 is played and won
#   missing-data  a wrong BC_DATA_DIR, and a prefix without its data, stop with exit code 5
#                 and say where the game looked
set -euo pipefail

cmake=$1
build=$(realpath "$2")
src=$(realpath "$3")
build_kind=$4
case_name=$5

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cmake" --install "$build" --prefix "$tmp/prefix" >/dev/null
# The prefix is moved after the install, so no path known at build or install time is left.
cp -a "$tmp/prefix" "$tmp/game"
rm -rf "$tmp/prefix"
game=$tmp/game
mkdir "$tmp/run" "$tmp/progress"
cd "$tmp/run"

if unshare -m true 2>/dev/null; then
  namespace=yes
else
  namespace=no
  echo "note: no mount namespace here; data/ stays in reach, so the check that the program names no path of the trees carries the test"
fi

# Runs the installed program with nothing of the caller's environment, and, where the system
# allows a mount namespace, with the source's data/ and the build's staged copy covered.
run_game() {
  if [[ $namespace == yes ]]; then
    unshare -m bash -c 'mount -t tmpfs tmpfs "$1" && mount -t tmpfs tmpfs "$2" &&
                        test ! -e "$1/levels.json" && test ! -e "$2/brindlecrest" && shift 2 && exec "$@"' \
      hide "$src/data" "$build/share" env -i PATH=/usr/bin:/bin "$@"
  else
    env -i PATH=/usr/bin:/bin "$@"
  fi
}

check_layout() {
  local file
  while IFS= read -r file; do
    case "$file" in
      bin/brindlecrest | share/brindlecrest/* | share/applications/brindlecrest.desktop) ;;
      share/icons/hicolor/*x*/apps/brindlecrest.png) ;;
      *) fail "installed a file that is not the game's: $file" ;;
    esac
  done < <(cd "$game" && find . -type f -o -type l | sed 's|^\./||')
  [[ -x $game/bin/brindlecrest ]] || fail "bin/brindlecrest is not installed"
  diff -r "$src/data" "$game/share/brindlecrest" >/dev/null || fail "share/brindlecrest differs from data/"
  [[ -f $game/share/icons/hicolor/48x48/apps/brindlecrest.png ]] || fail "no 48x48 icon"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$game/share/applications/brindlecrest.desktop" || fail "the desktop entry is not valid"
  else
    echo "note: desktop-file-validate is missing (desktop-file-utils); the desktop entry is not validated"
  fi
  local line named=()
  while IFS= read -r line; do
    # Sanitizer reports name source files by their full path, which GCC does not map.
    if [[ $build_kind == sanitized && ($line == "$src/src/"*.cpp || $line == "$src/src/"*.h) ]]; then continue; fi
    named+=("$line")
  done < <(strings -n 6 "$game/bin/brindlecrest" | grep -F -e "$src/" -e "$build/" | sort -u)
  [[ ${#named[@]} -eq 0 ]] || fail "the installed program names paths of the trees: ${named[*]}"
}

plays() {
  check_layout
  local report=$tmp/progress/r.json
  run_game "$game/bin/brindlecrest" --headless --level 1 --autoplay 0.9 --seed 1 \
    --data-dir "$tmp/progress" --report "$report" || fail "the installed game exited with $?"
  python3 - "$report" <<'PY' || fail "the report is not of a won mission of level 1: $(cat "$report")"
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
assert len(lines) == 1 and lines[0]["level"] == 1 and lines[0]["mode"] == "mission" and lines[0]["won"] is True
PY
}

# Runs the game as given, expecting exit code 5 and `message` on stderr.
expect_missing() {
  local message=$1
  shift
  local status=0
  run_game "$@" --headless --frames 5 --seed 1 --data-dir "$tmp/progress" 2>"$tmp/err" || status=$?
  [[ $status -eq 5 ]] || fail "exit code $status, not 5: $(cat "$tmp/err")"
  grep -qF -- "$message" "$tmp/err" || fail "no '$message' in: $(cat "$tmp/err")"
}

missing_data() {
  mkdir "$tmp/wrong"
  expect_missing "BC_DATA_DIR=$tmp/wrong is not the game data folder: $tmp/wrong/levels.json is missing" \
    BC_DATA_DIR="$tmp/wrong" "$game/bin/brindlecrest"
  rm -rf "$game/share/brindlecrest"
  expect_missing "game data not found: looked for $game/share/brindlecrest/levels.json" "$game/bin/brindlecrest"
}

case "$case_name" in
  plays) plays ;;
  missing-data) missing_data ;;
  *) fail "unknown case $case_name" ;;
esac
echo "ok: $case_name"
