#!/usr/bin/env bash
# Builds and runs every benchmark (or the ones named: ./bench/run.sh bench_afd).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
prx_install_deps
prx_build
export QT_QPA_PLATFORM=offscreen
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in bench/bench_*.cpp; do [ -e "$f" ] && names+=("$(basename "$f" .cpp)"); done
fi
for n in "${names[@]}"; do
  echo "== $n"
  "$PRX_BUILD_DIR/bench/$n"
done
