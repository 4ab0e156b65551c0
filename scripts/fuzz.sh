#!/usr/bin/env bash
# Runs every libFuzzer target of the fuzz build for FUZZ_SECONDS each (default 60), under ASan and
# UBSan, starting from its seed corpus in fuzz/corpus/TARGET (read only: what the run discovers
# goes to BUILD/corpus/TARGET). A crash, leak or timeout is copied into the seed corpus as
# fuzz/corpus/TARGET/regression-NAME, so it is replayed by every later run once fixed, and the
# script exits 1. Prints each target's executions per second.
#   scripts/fuzz.sh BUILD [TARGET...]
set -uo pipefail

build=${1:?usage: fuzz.sh BUILD [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(level_parser_fuzz script_parser_fuzz store_open_fuzz)
seconds=${FUZZ_SECONDS:-60}
root=$(cd "$(dirname "$0")/.." && pwd)

declare -A max_len=([level_parser_fuzz]=65536 [script_parser_fuzz]=8192 [store_open_fuzz]=65536)
status=0
for t in "${targets[@]}"; do
  seeds="$root/fuzz/corpus/${t%_fuzz}"
  work="$build/corpus/$t"
  artifacts="$build/artifacts/$t/"
  mkdir -p "$work" "$artifacts"
  rm -f "$artifacts"/*
  log="$build/$t.log"
  echo "fuzz: $t for ${seconds}s (seeds: fuzz/corpus/${t%_fuzz})"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/$t" "$work" "$seeds" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="${max_len[$t]:-65536}" -print_final_stats=1 -artifact_prefix="$artifacts" \
    >"$log" 2>&1
  rc=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  found=$(find "$artifacts" -type f | head -1)
  if [ $rc -ne 0 ] || [ -n "$found" ]; then
    echo "fuzz: $t FAILED (exit $rc); the last lines of $log:"
    tail -n 30 "$log"
    for a in "$artifacts"*; do
      [ -f "$a" ] || continue
      cp "$a" "$seeds/regression-$(basename "$a")"
      echo "fuzz: kept $(basename "$a") as fuzz/corpus/${t%_fuzz}/regression-$(basename "$a")"
    done
    status=1
  else
    echo "fuzz: $t clean: ${execs:-?} runs, ${rate:-?} exec/s"
  fi
done
exit $status
