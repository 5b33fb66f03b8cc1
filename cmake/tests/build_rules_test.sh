#!/usr/bin/env bash
# The build names its files: configure stops, naming the file, when a named
# source, a tests folder, a resource of a .qrc or a file placed beside a
# program is missing, and when a source is built by no rule, also one in a
# folder that no add_subdirectory reads.
#   build_rules_test.sh <source folder> [configures at once, 1 when not given]
# CTest reserves as many processors for the test as it runs configures at once.
set -uo pipefail
src=$1
jobs=${2:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# case <n> <name> <message expected, empty: configure goes through> <command run in the copy...>
# $options: more cmake options for this case.
case_() {
  local n=$1 name=$2 expected=$3; shift 3
  local tree="$work/$n/tree" build="$work/$n/build" out
  mkdir -p "$tree"
  tar -C "$src" --exclude=./.git --exclude='./build*' -cf - . | tar -C "$tree" -xf -
  (cd "$tree" && "$@") || { echo "FAIL $name: could not prepare the tree"; return; }
  # shellcheck disable=SC2086
  if out=$(cmake -S "$tree" -B "$build" -G Ninja ${options:-} 2>&1); then
    if [ -n "$expected" ]; then echo "FAIL $name: configure went through"; else echo "ok   $name"; fi
  elif [ -z "$expected" ]; then
    echo "FAIL $name: configure stopped:"; grep -A3 'CMake Error' <<<"$out"
  elif grep -qF -- "$expected" <<<"$out"; then
    echo "ok   $name"
  else
    echo "FAIL $name: configure stopped without naming $expected:"; grep -A3 'CMake Error' <<<"$out"
  fi
}

n=0
run() {
  while [ "$(jobs -pr | wc -l)" -ge "$jobs" ]; do wait -n; done
  n=$((n + 1))
  case_ "$n" "$@" >"$work/$n.out" 2>&1 &
}
run "the tree as it is" ""
run "a source of the decoder" "analyzer/decode/ir_decoder.cpp is named" rm analyzer/decode/ir_decoder.cpp
run "the main window" "analyzer/app/windows/fm_main.cpp is named" rm analyzer/app/windows/fm_main.cpp
run "a tests folder" "analyzer/app/core/tests/" rm -r analyzer/app/core/tests
run "a fuzz target" "platform/fuzz/ini_file.cpp is named" rm platform/fuzz/ini_file.cpp
run "language.ini" "resources/language.ini, placed beside Velmora" rm resources/language.ini
run "Tandrel's help page" "resources/tester/help.htm, placed beside Tandrel" rm resources/tester/help.htm
run "a clip" "resources/sounds/S3.wav, named in" rm resources/sounds/S3.wav
run "a source no rule builds" "platform/stray.cpp: name it in" touch platform/stray.cpp
run "a test no rule builds" "tester/core/tests/stray_test.cpp: name it in" touch tester/core/tests/stray_test.cpp
unread() {  # a module folder of its own below $1 that no add_subdirectory names
  mkdir "$1/stray" && touch "$1/stray/stray.cpp" &&
    echo 'velmora_module(velmora_stray SOURCES stray.cpp)' >"$1/stray/CMakeLists.txt"
}
run "a folder no add_subdirectory reads" "analyzer/app/stray/stray.cpp: no add_subdirectory reads" unread analyzer/app
run "a top folder nothing reads" "stray/stray.cpp: no add_subdirectory reads stray;" unread .
options="-DVELMORA_GUI=OFF -DVELMORA_BENCH=OFF" run "without the windows, their folders left out" "" true
options="-DVELMORA_GUI=OFF" run "without the windows, an unread folder still stops" \
  "analyzer/app/stray/stray.cpp: no add_subdirectory reads" unread analyzer/app
wait
for i in $(seq 1 "$n"); do cat "$work/$i.out"; done
! grep -q '^FAIL' "$work"/[0-9]*.out
