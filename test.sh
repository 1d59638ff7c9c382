#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL and MariaDB and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

prx_install_deps
prx_build

PGPORT_TEST=54329
PGPORT_PEQ=54330
MYTMP=$(mktemp -d /tmp/prx-test-my.XXXXXX)
PGTMP=
PGPEQ=

stop_servers() {
  prx_pg_teste_parar "$PGTMP"
  prx_pg_teste_parar "$PGPEQ"
  prx_mariadb_parar "$MYTMP"
  rm -rf "$MYTMP"
}
trap stop_servers EXIT

# Members of prx_com_senha must give their password (tests of a password that no longer works).
PRX_PG_HBA='local all +prx_com_senha scram-sha-256' \
  prx_pg_teste_iniciar prx-test-pg "$PGPORT_TEST" -c synchronous_commit=off -c full_page_writes=off \
  -c max_connections=300 || exit 1
PGTMP=$PRX_PG_PASTA
export PRX_TEST_PGHOST="$PGTMP" PRX_TEST_PGPORT="$PGPORT_TEST" PRX_TEST_PGUSER=postgres

# A small server of its own for the tests that count the server's connection slots: its limits
# are theirs to know, and no other test's sessions come and go on it. It logs every connection:
# the tests count which stations opened one.
prx_pg_teste_iniciar prx-test-pgpeq "$PGPORT_PEQ" -c max_connections=20 -c superuser_reserved_connections=4 \
  -c log_connections=on || exit 1
PGPEQ=$PRX_PG_PASTA
export PRX_TEST_PGHOST_PEQUENO="$PGPEQ" PRX_TEST_PGPORT_PEQUENO="$PGPORT_PEQ"

# The MySQL dialect's tests reach MariaDB through its socket, the legacy cloud's over TCP.
prx_mariadb_iniciar "$MYTMP" || exit 1
export PRX_TEST_MYSOCKET="$PRX_MY_SOCKET" PRX_TEST_MYPORT="$PRX_MY_PORTA" PRX_TEST_MYUSER=root
# Its TLS: the authority that signed the server's certificate, and one that did not.
export PRX_TEST_MYCA="$PRX_MY_TLS/ca.pem" PRX_TEST_MYCA_OUTRA="$PRX_MY_TLS/outra-ca.pem"
export QT_QPA_PLATFORM=offscreen

ctest --test-dir "$PRX_BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 600 "$@"
