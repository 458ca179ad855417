#!/usr/bin/env bash
# Fuzzes the whole compile of one source, of generated programs (grammar) and
# the standby loop with libFuzzer, each for a fixed time (default 300 s), seeded
# with the test programs. The corpus grows in <build>/fuzz-corpus; findings and
# logs go to <build>/fuzz-findings. Targets: a comma-separated list of compile,
# grammar and standby, or all (the default); CI runs a short grammar,compile pass.
#   compiler/tools/fuzz/run_source_fuzz.sh [seconds] [targets] [build folder]
# FUZZ_JOBS=n runs n processes per target (fork mode: the run goes on after a finding).
# FUZZ_SEED=n fixes libFuzzer's seed, so a run repeats the inputs of an earlier one.
# MWFUZZ_ECHO=1 makes a replay print every answer it checks.
set -euo pipefail
seconds=${1:-300}
which=${2:-all}
[ "$which" = all ] && which=compile,grammar,standby
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
build=$(cd "${3:-$top/build}" && pwd)
jobs=${FUZZ_JOBS:-1}
seed=()
[ -n "${FUZZ_SEED:-}" ] && seed=(-seed="$FUZZ_SEED")
work=$build/fuzz-work   # kept: its binaries replay a finding (MALLOWSCRIPT_HOME set, file as argument)
rm -rf "$work" && mkdir -p "$work"
# What the runs leave in the temporary folder (a killed process keeps its work
# folder) stays in one place, emptied at the end.
export TMPDIR=$build/fuzz-tmp
rm -rf "$TMPDIR" && mkdir -p "$TMPDIR"
source "$here/fuzz_build.sh"
build_fuzz_objects "$top" "$work"
targets=${which//,/ }
for target in $targets; do
  link_fuzz_target "$top" "$work" ${target}_fuzz "$here/${target}_fuzz.cpp" "$here/fuzz_session.cpp" \
    "$here/answer_check.cpp" "$here/compile_check.cpp" "$here/line_mutator.cpp" "$here/program_generator.cpp"
done
python3 "$here/make_seeds.py" "$top" "$work/seeds"
findings=$build/fuzz-findings
mkdir -p "$findings"
status=0
for target in $targets; do
  dict=(-dict="$work/seeds/source.dict")
  [ "$target" = standby ] && dict=(-dict="$work/seeds/standby.dict")
  [ "$target" = grammar ] && dict=()   # its input is choices, not text
  corpus=$build/fuzz-corpus/$target
  mkdir -p "$corpus"
  fork=()
  [ "$jobs" -gt 1 ] && fork=(-fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  echo "== $target: $seconds s, $jobs process(es)"
  MALLOWSCRIPT_HOME=$build/install "$work/${target}_fuzz" "${fork[@]}" "${seed[@]}" -max_total_time="$seconds" \
    -timeout=10 -max_len=16384 -rss_limit_mb=4096 -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="$findings/$target-" "$corpus" "$work/seeds/$target" </dev/null \
    >"$findings/$target.log" 2>&1 || status=1
  # The last progress line counts the inputs run; then what was found.
  grep -E '^#[0-9]+' "$findings/$target.log" | tail -1 || true
  grep -E '^(==== |SUMMARY)' "$findings/$target.log" | sort | uniq -c || true
done
if ls "$findings"/*-crash-* "$findings"/*-timeout-* "$findings"/*-leak-* "$findings"/*-oom-* >/dev/null 2>&1; then
  echo "findings in $findings:" && ls "$findings" | grep -v '\.log$'
  status=1
fi
rm -rf "$TMPDIR"
exit $status
