#!/usr/bin/env bash
# Builds and runs every benchmark, or the ones named, each with the arguments that follow its
# name, as many times as --vezes says (default once):
#   ./bench/run.sh                                   every benchmark
#   ./bench/run.sh bench_afd bench_legal
#   ./bench/run.sh --vezes 3 bench_aej 10000 bench_mes 10000
# Each run is preceded and followed by the machine's load (uptime). A benchmark that needs a
# database runs on the cluster PRX_TEST_PGHOST names, else on a throwaway one started here as
# ./test.sh starts it (and stopped at the end).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
prx_install_deps
prx_build

vezes=1
nomes=()
argumentos=() # of each name, in the same place
while [ $# -gt 0 ]; do
  case "$1" in
    --vezes) vezes=$2; shift 2 ;;
    bench_*) nomes+=("$1"); argumentos+=(""); shift ;;
    *)
      [ ${#nomes[@]} -gt 0 ] || { echo "argumento sem benchmark: $1" >&2; exit 1; }
      argumentos[-1]="${argumentos[-1]} $1"
      shift ;;
  esac
done
if [ ${#nomes[@]} -eq 0 ]; then
  for f in bench/bench_*.cpp; do [ -e "$f" ] && nomes+=("$(basename "$f" .cpp)") && argumentos+=(""); done
fi

export QT_QPA_PLATFORM=offscreen
if [ -z "${PRX_TEST_PGHOST:-}" ]; then
  # Its socket is in its own folder: the port clashes with nothing.
  prx_pg_teste_iniciar prx-bench-pg 54329 -c synchronous_commit=off -c full_page_writes=off -c max_connections=300
  PGBENCH=$PRX_PG_PASTA
  trap 'prx_pg_teste_parar "$PGBENCH"' EXIT
  export PRX_TEST_PGHOST="$PGBENCH" PRX_TEST_PGPORT=54329 PRX_TEST_PGUSER=postgres
fi

for i in "${!nomes[@]}"; do
  n=${nomes[$i]}
  for ((v = 1; v <= vezes; v++)); do
    echo "== $n${argumentos[$i]} ($v de $vezes)"
    echo "antes: $(uptime)"
    # shellcheck disable=SC2086
    "$PRX_BUILD_DIR/bench/$n" ${argumentos[$i]}
    echo "depois: $(uptime)"
  done
done
