#!/usr/bin/env bash
# Makes the tester's pass sound resources/tester/pass.wav ("S0"): the word
# "pass" spoken by espeak-ng, as 16-bit mono PCM at 10,000 samples per second,
# 0.53 seconds long. sox -R keeps it byte-identical from run to run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
espeak-ng -v en -s 150 -w "$tmp/spoken.wav" "pass"
sox -R "$tmp/spoken.wav" -r 10000 -c 1 -b 16 -e signed-integer "$top/resources/tester/pass.wav" \
  silence 1 0.01 1% pad 0 0.53 trim 0 0.53
echo "wrote $top/resources/tester/pass.wav"
