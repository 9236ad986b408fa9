#!/usr/bin/env bash
# scripts/fuzz.sh NAME [SECONDS]   fuzzes one target (default 60 s); NAME,NAME,... several in turn
# scripts/fuzz.sh all [SECONDS]    fuzzes every target in turn, SECONDS each, and ends with a table
#
# Builds the libFuzzer targets with clang, ASan and UBSan in build-fuzz/. A target is every folder
# fuzz/NAME/ with a NAME_fuzz.cpp, so targets added later are fuzzed without an edit here. Each run
# starts from the seeds plus everything earlier runs found (build-fuzz/corpus-NAME/); inputs that
# crash, leak or hang land in build-fuzz/findings/NAME/. A finding does not end the target's time:
# the fuzzer starts again for what is left, up to a handful of findings.
#
# One fuzzer runs at a time, on one core. Run it under `nice -n 15` on a shared machine.
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: scripts/fuzz.sh NAME[,NAME...]|all [SECONDS]"
what=${1:?$usage}
seconds=${2:-60}
[[ $seconds =~ ^[0-9]+$ && $seconds -gt 0 ]] || { echo "$usage" >&2; exit 2; }
max_findings=5

targets=()
for dir in fuzz/*/; do
  name=$(basename "$dir")
  [ -f "fuzz/$name/${name}_fuzz.cpp" ] && targets+=("$name")
done
if [ "$what" != all ]; then
  IFS=, read -r -a wanted <<<"$what"
  for name in "${wanted[@]}"; do
    [ -f "fuzz/$name/${name}_fuzz.cpp" ] || { echo "no fuzz target '$name' (have: ${targets[*]})" >&2; exit 2; }
  done
  targets=("${wanted[@]}")
fi

scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DZANDREL_FUZZ=ON -DZANDREL_SANITIZE=ON \
    -DZANDREL_BUILD_GAME=OFF -DZANDREL_BUILD_BENCH=OFF >/dev/null
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1

# fuzz_one NAME: fuzzes for $seconds and leaves "runs|coverage|findings" in $result.
fuzz_one() {
  local name=$1 work=build-fuzz/corpus-$1 found=build-fuzz/findings/$1 logs=build-fuzz/logs/$1
  mkdir -p "$work" "$found" "$logs"
  cp -n fuzz/"$name"/corpus/* "$work"/ 2>/dev/null || true
  local inputs_before; inputs_before=$(find "$work" -type f | wc -l)
  local findings_before; findings_before=$(find "$found" -type f | wc -l)
  local deadline=$((SECONDS + seconds)) runs=0 first_cov="" last_cov="" attempt=0
  while :; do
    local left=$((deadline - SECONDS))
    [ "$left" -gt 0 ] || break
    attempt=$((attempt + 1))
    local log=$logs/run-$attempt.log status=0
    build-fuzz/fuzz/fuzz_"$name" "$work" -max_total_time="$left" -timeout=10 \
        -artifact_prefix="$found/" >"$log" 2>&1 || status=$?
    # The last status line carries the count even when a finding cut the run short.
    local done_runs; done_runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -1)
    [ -n "$done_runs" ] || done_runs=$(sed -n 's/^#\([0-9]*\)[[:space:]].*/\1/p' "$log" | tail -1)
    runs=$((runs + ${done_runs:-0}))
    local cov; cov=$(sed -n 's/.*INITED cov: \([0-9]*\).*/\1/p' "$log" | head -1)
    [ -n "$first_cov" ] || first_cov=$cov
    cov=$(sed -n 's/.* cov: \([0-9]*\) .*/\1/p' "$log" | tail -1)
    [ -z "$cov" ] || last_cov=$cov
    if [ "$status" -ne 0 ]; then
      echo "  $name: finding (exit $status), log $log" >&2
      [ $(($(find "$found" -type f | wc -l) - findings_before)) -lt "$max_findings" ] || break
    fi
  done
  local inputs_after; inputs_after=$(find "$work" -type f | wc -l)
  local findings=$(($(find "$found" -type f | wc -l) - findings_before))
  local coverage="+$(( ${last_cov:-0} - ${first_cov:-0} )) edges (${first_cov:-?}->${last_cov:-?}), $((inputs_after - inputs_before)) inputs"
  result="$runs|$coverage|$findings"
}

table=()
for name in "${targets[@]}"; do
  echo "== $name: building" >&2
  if ! cmake --build build-fuzz -j2 --target "fuzz_$name" >build-fuzz/build-"$name".log 2>&1; then
    echo "  $name: build failed, see build-fuzz/build-$name.log" >&2
    table+=("$name|-|build failed|-")
    continue
  fi
  echo "== $name: fuzzing for $seconds s" >&2
  fuzz_one "$name"
  table+=("$name|$result")
done

printf '\n%-18s %12s  %-36s %s\n' target runs "new coverage" findings
for row in "${table[@]}"; do
  IFS='|' read -r name runs coverage findings <<<"$row"
  printf '%-18s %12s  %-36s %s\n' "$name" "$runs" "$coverage" "$findings"
done
found_any=$(find build-fuzz/findings -type f 2>/dev/null | head -1)
[ -z "$found_any" ] || echo "findings so far: build-fuzz/findings/*/ (add each mended input to fuzz/NAME/corpus/)"
