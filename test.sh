#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through
# ctest; then builds the widget-free cores with clang under AddressSanitizer
# and UndefinedBehaviorSanitizer and runs their tests and the fuzz targets.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/install-deps.sh"
jobs=$(nproc)

cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$here/build" -j "$jobs"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs"

if command -v clang++ >/dev/null; then
  cmake -S "$here" -B "$here/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++ -DTF_SANITIZE=ON
  cmake --build "$here/build-sanitize" -j "$jobs"
  ctest --test-dir "$here/build-sanitize" --output-on-failure -j "$jobs"
fi
