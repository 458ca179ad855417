#!/usr/bin/env bash
# Fuzzes the descriptor, resident and import readers with libFuzzer for a fixed
# time (default 60 s), seeded with the installed descriptors and residents.
#   compiler/tools/fuzz/run_reader_fuzz.sh [seconds] [build folder]
set -euo pipefail
seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
build=${2:-$top/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/fuzz_build.sh"
build_fuzz_objects "$top" "$work"
link_fuzz_target "$top" "$work" reader_fuzz "$here/reader_fuzz.cpp"
mkdir -p "$work/corpus"
n=0
for file in "$build"/install/libraries/*.mwl "$build"/install/residents/*.res; do
  kind=0
  case "$file" in *.res) kind=1 ;; esac
  { printf "\\x$(printf %02x $kind)"; cat "$file"; } > "$work/corpus/seed$n"
  n=$((n + 1))
done
printf '\x02VROT\0\0\0\0' > "$work/corpus/import"
"$work/reader_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=5 -artifact_prefix="$work/" \
  "$work/corpus" 2>&1 | tail -5
if ls "$work"/crash-* "$work"/timeout-* "$work"/leak-* >/dev/null 2>&1; then
  mkdir -p "$top/build/fuzz-findings" && cp "$work"/crash-* "$work"/timeout-* "$work"/leak-* "$top/build/fuzz-findings/" 2>/dev/null || true
  echo "findings copied to $top/build/fuzz-findings"
  exit 1
fi
