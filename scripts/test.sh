#!/usr/bin/env bash
# Installs what is missing, builds every test with the sanitizers on and runs them.
# ZENTREL_BUILD_DIR picks the build folder (default build/test in the source tree).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZENTREL_BUILD_DIR:-$root/build/test}"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZENTREL_SANITIZE=ON >/dev/null
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
