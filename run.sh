#!/usr/bin/env bash
# Installs what is missing, builds Tarnfel2 and starts it:
#   ./run.sh [project.tnf]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target tarnfel2
project=()
[ $# -gt 0 ] && project=("$(realpath "$1")")
exec "$here/build/app/tarnfel2" "${project[@]}"
