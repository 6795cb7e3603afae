#!/usr/bin/env bash
# Runs every test of a build folder and prints a short summary: each failing test in full
# (name, time and output), the passing ones counted. ctest's own output goes to
# BUILD_DIR/test.log. Usage: scripts/test.sh [BUILD_DIR]; JOBS caps the parallel tests.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build/release}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
LOG="$BUILD_DIR/test.log"
XML="$BUILD_DIR/test-results.xml"
rm -f "$XML"

start=$(date +%s.%N)
(cd "$BUILD_DIR" && ctest -j "$JOBS" --output-junit test-results.xml) >"$LOG" 2>&1
status=$?

if [[ ! -s "$XML" ]]; then
  echo "test: ctest gave no results (exit $status); its output:" >&2
  cat "$LOG" >&2
  exit $(( status ? status : 1 ))
fi

python3 - "$XML" "$LOG" "$start" "$status" <<'PY'
import sys
import time
import xml.etree.ElementTree as ET

xml_path, log_path, status = sys.argv[1], sys.argv[2], int(sys.argv[4])
seconds = time.time() - float(sys.argv[3])
cases = ET.parse(xml_path).getroot().iter("testcase")
passed, failed, skipped = 0, [], 0
for case in cases:
    state = case.get("status", "")
    if case.find("failure") is not None or case.find("error") is not None or state == "fail":
        failed.append(case)
    elif case.find("skipped") is not None or state in ("notrun", "disabled"):
        skipped += 1
    else:
        passed += 1

for case in failed:
    print(f"FAILED {case.get('name')} ({float(case.get('time') or 0):.2f} s)")
    out = case.findtext("system-out") or ""
    for line in out.rstrip().splitlines():
        print("    " + line)
    print()

total = passed + len(failed) + skipped
line = f"test: {passed} of {total} tests passed"
if failed:
    line += f", {len(failed)} FAILED"
if skipped:
    line += f", {skipped} skipped"
print(f"{line} in {seconds:.1f} s (ctest's output: {log_path})")
sys.exit(1 if failed or status else 0)
PY
