#!/bin/bash
# Builds one fuzz target with clang and libFuzzer (with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it for the given number of seconds on its seed corpus.
#
#   fuzz/run.sh TARGET SECONDS
#
# Targets: plist strings xmlbackup legacybackup sync url iconpack. New inputs the run finds go to
# build/fuzz/corpus-TARGET (the committed seeds stay as they are); crashes to
# build/fuzz/artifacts-TARGET/. Build jobs: ZENTREL_FUZZ_JOBS (default 3).
set -euo pipefail
target=${1:?usage: fuzz/run.sh TARGET SECONDS}
seconds=${2:?usage: fuzz/run.sh TARGET SECONDS}
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${ZENTREL_FUZZ_BUILD:-$root/build/fuzz}

if [ ! -d "$here/corpus/$target" ]; then
  echo "unknown target: $target (one of: $(ls "$here/corpus" | tr '\n' ' '))" >&2
  exit 2
fi
# clang and its libFuzzer runtime come from Debian; only the fuzz build needs them.
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  apt-get install -y clang libclang-rt-dev
fi

flags="-O1 -gline-tables-only -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DZENTREL_TESTS=OFF -DZENTREL_BENCH=OFF -DZENTREL_FUZZ=ON >/dev/null
cmake --build "$build" -j"${ZENTREL_FUZZ_JOBS:-3}" --target "fuzz_$target"

found="$build/corpus-$target"
artifacts="$build/artifacts-$target/"
mkdir -p "$found" "$artifacts"
# The localised tables are read from the source tree.
export ZENTREL_RESOURCES="${ZENTREL_RESOURCES:-$root/Resources}"
exec "$build/fuzz/fuzz_$target" "$found" "$here/corpus/$target" \
  -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
  -artifact_prefix="$artifacts" -print_final_stats=1
