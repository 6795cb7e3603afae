#!/usr/bin/env bash
# Installs the Debian packages the build needs (when missing), then configures
# and builds. Usage: [JOBS=N] scripts/setup.sh [BUILD_DIR] [BUILD_TYPE] [extra cmake args...]
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core
  libgles-dev libegl-dev libstb-dev
  librecast-dev libbullet-dev libglm-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
)
# `make fuzz` builds with clang's libFuzzer.
if [[ ${VARDOK_FUZZ:-0} == 1 ]]; then
  PACKAGES+=(clang libclang-rt-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing missing packages: ${missing[*]}"
  if [[ $(id -u) -eq 0 ]]; then
    SUDO=()
  elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    SUDO=(sudo -n)
  else
    echo "setup: cannot install packages (not root and no password-less sudo)." >&2
    echo "setup: please install: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

BUILD_DIR=${1:-build/release}
BUILD_TYPE=${2:-Release}
shift $(( $# > 2 ? 2 : $# ))
# JOBS caps the compile jobs (the machine may be shared); all cores by default.
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" "$@" >/dev/null
# The compiler's progress goes to a log; a failed build shows everything but the progress lines.
LOG="$BUILD_DIR/build.log"
if ! cmake --build "$BUILD_DIR" -j "$JOBS" >"$LOG" 2>&1; then
  echo "setup: the build of $BUILD_DIR failed (full log: $LOG):" >&2
  grep -v -E '^\[ *[0-9]+%\] (Building|Linking|Built target)|^g?make(\[[0-9]+\])?: (Entering|Leaving) directory' "$LOG" >&2
  exit 1
fi
echo "setup: $BUILD_DIR is built ($JOBS jobs; log: $LOG)"
