#!/usr/bin/env bash
# Installs what is missing, builds and opens the program. On a fresh machine (no arquivo.ini
# in the data folder) it first creates a local PostgreSQL with a company database and an
# administrator whose generated password it prints once.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

prx_install_deps
prx_build prontivexrep prontivexrep-preparar

PREPARAR="$PRX_BUILD_DIR/app/prontivexrep-preparar"
# The program's own rule: $PRONTIVEX_HOME, else the executable's folder when writable, else ~/.local/share.
DADOS=$("$PREPARAR" --pasta-dados)
prx_pg_local "$DADOS" "$PREPARAR"

exec "$PRX_BUILD_DIR/app/prontivexrep" "$@"
