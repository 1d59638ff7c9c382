#!/usr/bin/env bash
# Installs what is missing, builds and opens the program.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

prx_install_deps
prx_build

exec "$PRX_BUILD_DIR/app/prontivexrep" "$@"
