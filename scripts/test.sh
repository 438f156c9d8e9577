#!/usr/bin/env bash
# Installs what is missing, builds every test with the sanitizers on and runs them.
# ZENTREL_BUILD_DIR picks the build folder (default build/test in the source tree).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZENTREL_BUILD_DIR:-$root/build/test}"
"$root/scripts/setup.sh"
# Line tables are all a sanitizer's report and a test's failure need from the debug information;
# the full information adds a fifth to what every test object writes, and every link reads it.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZENTREL_SANITIZE=ON \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 >/dev/null
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
