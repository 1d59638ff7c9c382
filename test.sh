#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL and MariaDB and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

prx_install_deps
prx_build

PGTMP=$(mktemp -d /tmp/prx-test-pg.XXXXXX)
chmod 755 "$PGTMP"
[ "$(id -u)" -eq 0 ] && chown postgres: "$PGTMP"
PGPORT_TEST=54329

# A small server of its own for the tests that count the server's connection slots: its limits
# are theirs to know, and no other test's sessions come and go on it. It logs every connection:
# the tests count which stations opened one.
PGPEQ=$(mktemp -d /tmp/prx-test-pgpeq.XXXXXX)
chmod 755 "$PGPEQ"
[ "$(id -u)" -eq 0 ] && chown postgres: "$PGPEQ"
PGPORT_PEQ=54330

MYTMP=$(mktemp -d /tmp/prx-test-my.XXXXXX)

stop_servers() {
  prx_as_pg_owner "$PRX_PG_BIN/pg_ctl" -D "$PGTMP/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PGTMP"
  prx_as_pg_owner "$PRX_PG_BIN/pg_ctl" -D "$PGPEQ/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PGPEQ"
  prx_mariadb_parar "$MYTMP"
  rm -rf "$MYTMP"
}
trap stop_servers EXIT

prx_as_pg_owner "$PRX_PG_BIN/initdb" -D "$PGTMP/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 >"$PGTMP/initdb.log" 2>&1 \
  || { cat "$PGTMP/initdb.log"; exit 1; }
# Members of prx_com_senha must give their password (tests of a password that no longer works).
prx_as_pg_owner sed -i '1i local all +prx_com_senha scram-sha-256' "$PGTMP/data/pg_hba.conf"
# Unix socket only, in the private folder: no port clashes with anything else on the machine. Each
# line of the log names its role and database, so that a test reads the lines of its own role.
prx_as_pg_owner "$PRX_PG_BIN/pg_ctl" -D "$PGTMP/data" -l "$PGTMP/server.log" -w \
  -o "-k $PGTMP -p $PGPORT_TEST -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300 -c log_line_prefix='%m [%p] %q%u@%d '" start >/dev/null \
  || { cat "$PGTMP/server.log"; exit 1; }

export PRX_TEST_PGHOST="$PGTMP" PRX_TEST_PGPORT="$PGPORT_TEST" PRX_TEST_PGUSER=postgres

prx_as_pg_owner "$PRX_PG_BIN/initdb" -D "$PGPEQ/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 >"$PGPEQ/initdb.log" 2>&1 \
  || { cat "$PGPEQ/initdb.log"; exit 1; }
prx_as_pg_owner "$PRX_PG_BIN/pg_ctl" -D "$PGPEQ/data" -l "$PGPEQ/server.log" -w \
  -o "-k $PGPEQ -p $PGPORT_PEQ -c listen_addresses='' -c fsync=off -c max_connections=20 -c superuser_reserved_connections=4 -c log_connections=on -c log_line_prefix='%m [%p] %q%u@%d '" start >/dev/null \
  || { cat "$PGPEQ/server.log"; exit 1; }
export PRX_TEST_PGHOST_PEQUENO="$PGPEQ" PRX_TEST_PGPORT_PEQUENO="$PGPORT_PEQ"

# The MySQL dialect's tests reach MariaDB through its socket, the legacy cloud's over TCP.
prx_mariadb_iniciar "$MYTMP" || exit 1
export PRX_TEST_MYSOCKET="$PRX_MY_SOCKET" PRX_TEST_MYPORT="$PRX_MY_PORTA" PRX_TEST_MYUSER=root
# Its TLS: the authority that signed the server's certificate, and one that did not.
export PRX_TEST_MYCA="$PRX_MY_TLS/ca.pem" PRX_TEST_MYCA_OUTRA="$PRX_MY_TLS/outra-ca.pem"
export QT_QPA_PLATFORM=offscreen

ctest --test-dir "$PRX_BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 600 "$@"
