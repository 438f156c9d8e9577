#!/usr/bin/env bash
# Installs what is missing, builds every test with the sanitizers on and runs them; then builds
# the programs as scripts/run.sh builds them (Release) and runs against them the tests that start
# whole programs (the application, its window, the extensions, the install and the package), so
# that a fault that shows only in the optimised programs fails here too. Arguments go to both
# ctest runs (e.g. -R Name).
# ZENTREL_BUILD_DIR picks the sanitizer build folder (default build/test in the source tree),
# ZENTREL_RELEASE_BUILD_DIR the Release one (default build/release, the one scripts/run.sh uses).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZENTREL_BUILD_DIR:-$root/build/test}"
release="${ZENTREL_RELEASE_BUILD_DIR:-$root/build/release}"
"$root/scripts/setup.sh"
# Line tables are all a sanitizer's report and a test's failure need from the debug information;
# the full information adds a fifth to what every test object writes, and every link reads it.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZENTREL_SANITIZE=ON \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 >/dev/null
cmake --build "$build"
(cd "$build" && ctest --output-on-failure -j "$(nproc)" "$@")

# The Release leg: only the programs and the test binaries that start them.
release_labels=(app window extensions install)
cmake -S "$root" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTREL_TESTS=ON >/dev/null
cmake --build "$release" --target zentrel kickvane tickwell dawnpane \
  "${release_labels[@]/#/zentrel_tests_}"
labels="^($(IFS='|'; echo "${release_labels[*]}"))\$"
(cd "$release" && ctest --output-on-failure -j "$(nproc)" -L "$labels" "$@")
