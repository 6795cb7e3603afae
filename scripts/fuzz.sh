#!/usr/bin/env bash
# Builds the fuzz targets (clang libFuzzer with ASan + UBSan) into build/fuzz and runs each for
# FUZZ_SECONDS (default 60) over its seed corpus; fails on any crash, sanitizer report, leak or
# input that runs longer than 5 s. FUZZ_TARGETS picks targets (default: all four).
# Inputs it finds are kept in build/fuzz/corpus/<target>, failures in build/fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=build/fuzz
SECONDS_EACH=${FUZZ_SECONDS:-60}
TARGETS=(${FUZZ_TARGETS:-fuzz_assets fuzz_prefs fuzz_input_script fuzz_options})

VARDOK_FUZZ=1 scripts/setup.sh "$BUILD" Release -DVARDOK_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
python3 fuzz/make_dictionary.py assets > "$BUILD/assets.dict"
mkdir -p "$BUILD/artifacts"

seeds_of() {
  case "$1" in
    fuzz_assets) echo assets/configs assets/catalogues assets/templates assets/scenes assets/animations ;;
    fuzz_prefs) echo fuzz/seeds/prefs ;;
    fuzz_input_script) echo assets/input ;;
    fuzz_options) echo fuzz/seeds/options ;;
  esac
}
dict_of() { [[ $1 == fuzz_options ]] && echo fuzz/options.dict || echo "$BUILD/assets.dict"; }

failed=()
summary=()
for target in "${TARGETS[@]}"; do
  corpus="$BUILD/corpus/$target"
  mkdir -p "$corpus"
  log="$BUILD/$target.log"
  echo "fuzz: $target for ${SECONDS_EACH} s"
  # The first folder receives new inputs; the seed folders are only read.
  set +e
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
    "$BUILD/fuzz/$target" -max_total_time="$SECONDS_EACH" -timeout=5 -rss_limit_mb=2560 -max_len=262144 \
    -dict="$(dict_of "$target")" -artifact_prefix="$BUILD/artifacts/$target-" -print_final_stats=1 \
    "$corpus" $(seeds_of "$target") >"$log" 2>&1
  status=$?
  set -e
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  summary+=("$target: ${runs:-?} executions in ${SECONDS_EACH} s, exit $status")
  if ((status != 0)); then
    failed+=("$target")
    echo "fuzz: $target FAILED (exit $status); the end of $log:"
    tail -n 40 "$log"
  fi
done

printf 'fuzz: %s\n' "${summary[@]}"
if ((${#failed[@]})); then
  echo "fuzz: failed: ${failed[*]} (inputs in $BUILD/artifacts)" >&2
  exit 1
fi
