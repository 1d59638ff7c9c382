# Shared by run.sh, test.sh and bench/run.sh: package install and build.
# Sourced, not run.

PRX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PRX_BUILD_DIR="${PRX_BUILD_DIR:-$PRX_ROOT/build}"
PRX_PG_BIN="${PRX_PG_BIN:-/usr/lib/postgresql/15/bin}"

PRX_PACKAGES=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev libqt6sql6-psql libqt6sql6-mysql libgl-dev qt6-translations-l10n
  libcurl4-openssl-dev libssl-dev zlib1g-dev
  libquazip1-qt6-dev libxlsxwriter-dev libcpp-httplib-dev libbenchmark-dev libpg-query-dev
  postgresql-15 postgresql-client-15 mariadb-server poppler-utils qpdf fonts-dejavu-core openssl
)

prx_sudo() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

prx_install_deps() {
  local missing=()
  for p in "${PRX_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Instalando pacotes: ${missing[*]}"
    prx_sudo apt-get update -q
    prx_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# Builds the targets named (everything when none): run.sh builds only what it runs.
# CMAKE_BUILD_PARALLEL_LEVEL sets the number of jobs (default: one per core).
prx_build() {
  local jobs
  jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
  if [ ! -f "$PRX_BUILD_DIR/build.ninja" ]; then
    cmake -S "$PRX_ROOT" -B "$PRX_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release
  fi
  # AUTOMOC does not notice a header that a glob picked up after the first configure (a merge,
  # a new unit): when the set of sources changes, make every target scan for moc again.
  local lista
  lista=$(cd "$PRX_ROOT" && find core entities shell timekeeping devices collection app tests bench stubs \
            \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort | md5sum | cut -d' ' -f1)
  if [ "$(cat "$PRX_BUILD_DIR/.prx-fontes" 2>/dev/null)" != "$lista" ]; then
    find "$PRX_BUILD_DIR" -path '*_autogen/timestamp' -delete 2>/dev/null || true
  fi
  local alvos=()
  [ $# -gt 0 ] && alvos=(--target "$@")
  cmake --build "$PRX_BUILD_DIR" -j "$jobs" "${alvos[@]}"
  echo "$lista" >"$PRX_BUILD_DIR/.prx-fontes"
}

# Runs a command as the postgres user when we are root (initdb refuses root).
prx_as_pg_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# A throwaway PostgreSQL cluster as the tests use it, in a new folder under /tmp (named by $1,
# "prx-test-pg"): socket only, in that folder, at port $2, no fsync, every log line naming its
# role and database (bench_mes counts statements in its server.log); further arguments are
# more server settings ("-c max_connections=20"); PRX_PG_HBA, when set, is put first in its
# pg_hba.conf. Sets PRX_PG_PASTA; prx_pg_teste_parar "$PRX_PG_PASTA" stops it and removes the
# folder.
prx_pg_teste_iniciar() {
  local nome=${1:-prx-test-pg} porta=${2:-54329}
  shift $(($# < 2 ? $# : 2))
  PRX_PG_PASTA=$(mktemp -d "/tmp/$nome.XXXXXX")
  chmod 755 "$PRX_PG_PASTA"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$PRX_PG_PASTA"
  prx_as_pg_owner "$PRX_PG_BIN/initdb" -D "$PRX_PG_PASTA/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 \
    >"$PRX_PG_PASTA/initdb.log" 2>&1 || { cat "$PRX_PG_PASTA/initdb.log"; return 1; }
  if [ -n "${PRX_PG_HBA:-}" ]; then
    prx_as_pg_owner sed -i "1i $PRX_PG_HBA" "$PRX_PG_PASTA/data/pg_hba.conf"
  fi
  prx_as_pg_owner "$PRX_PG_BIN/pg_ctl" -D "$PRX_PG_PASTA/data" -l "$PRX_PG_PASTA/server.log" -w \
    -o "-k $PRX_PG_PASTA -p $porta -c listen_addresses='' -c fsync=off $* -c log_line_prefix='%m [%p] %q%u@%d '" \
    start >/dev/null || { cat "$PRX_PG_PASTA/server.log"; return 1; }
}

prx_pg_teste_parar() {
  local pasta=$1
  [ -n "$pasta" ] || return 0
  prx_as_pg_owner "$PRX_PG_BIN/pg_ctl" -D "$pasta/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$pasta"
}

# A certificate authority made for one test run and a server certificate it signs for
# 127.0.0.1 and localhost, in folder $1 (ca.pem, servidor.pem, servidor.key), and a second
# authority that signs nothing (outra-ca.pem): a client trusting only that one must refuse the
# server.
prx_tls_teste() {
  local d=$1
  mkdir -p "$d"
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=ProntivexREP teste CA" \
    -keyout "$d/ca.key" -out "$d/ca.pem" >/dev/null 2>&1 || return 1
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=ProntivexREP outra CA" \
    -keyout "$d/outra-ca.key" -out "$d/outra-ca.pem" >/dev/null 2>&1 || return 1
  openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" \
    -keyout "$d/servidor.key" -out "$d/servidor.csr" >/dev/null 2>&1 || return 1
  printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n' >"$d/ext.cnf"
  openssl x509 -req -in "$d/servidor.csr" -CA "$d/ca.pem" -CAkey "$d/ca.key" -CAcreateserial -days 2 \
    -extfile "$d/ext.cnf" -out "$d/servidor.pem" >/dev/null 2>&1 || return 1
  chmod 644 "$d"/*.pem
}

# A throwaway MariaDB server for the MySQL dialect's and the legacy cloud's tests: as the mysql
# user (when we are root) in folder $1, on 127.0.0.1 at a free port with its socket in that
# folder, root without password, serving TLS with a certificate of prx_tls_teste. Sets
# PRX_MY_PORTA, PRX_MY_SOCKET and PRX_MY_TLS (the certificates' folder); prx_mariadb_parar $1
# stops it.
prx_mariadb_iniciar() {
  local pasta=$1
  mkdir -p "$pasta/data"
  chmod 755 "$pasta"
  PRX_MY_TLS="$pasta/tls"
  prx_tls_teste "$PRX_MY_TLS" || { echo "openssl: certificados de teste não criados" >&2; return 1; }
  [ "$(id -u)" -eq 0 ] && chown -R mysql: "$pasta"
  mariadb-install-db --no-defaults --user=mysql --datadir="$pasta/data" --auth-root-authentication-method=normal \
    --skip-test-db --skip-name-resolve >"$pasta/install.log" 2>&1 || { cat "$pasta/install.log"; return 1; }
  PRX_MY_PORTA=$(prx_porta_livre 33069)
  PRX_MY_SOCKET="$pasta/mysqld.sock"
  mariadbd --no-defaults --user=mysql --datadir="$pasta/data" --socket="$PRX_MY_SOCKET" --port="$PRX_MY_PORTA" \
    --bind-address=127.0.0.1 --pid-file="$pasta/mysqld.pid" --log-error="$pasta/server.log" --skip-name-resolve \
    --skip-log-bin --innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 --innodb-buffer-pool-size=128M \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci --max-connections=300 \
    --ssl-ca="$PRX_MY_TLS/ca.pem" --ssl-cert="$PRX_MY_TLS/servidor.pem" --ssl-key="$PRX_MY_TLS/servidor.key" \
    >"$pasta/mariadbd.out" 2>&1 &
  local i
  for i in $(seq 1 300); do
    mariadb-admin --no-defaults --socket="$PRX_MY_SOCKET" -u root ping >/dev/null 2>&1 && return 0
    kill -0 $! 2>/dev/null || break
    sleep 0.1
  done
  cat "$pasta/server.log" 2>/dev/null
  return 1
}

prx_mariadb_parar() {
  local pasta=$1 pid
  pid=$(cat "$pasta/mysqld.pid" 2>/dev/null) || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
}

# First free TCP port on 127.0.0.1 from $1 on (nothing answers a connection there).
prx_porta_livre() {
  local p=${1:-5432}
  while [ "$p" -lt 65535 ]; do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then
      echo "$p"
      return 0
    fi
    p=$((p + 1))
  done
  return 1
}

# A cluster being created is worth nothing until arquivo.ini holds its password: whatever
# ends the creation early (a failed step, Ctrl-C) removes it, so that the next run starts over.
PRX_PG_NOVO=
_prx_desfazer_pg_novo() {
  [ -n "$PRX_PG_NOVO" ] || return 0
  prx_as_pg_owner "$PRX_PG_BIN/pg_ctl" -D "$PRX_PG_NOVO" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PRX_PG_NOVO"
  PRX_PG_NOVO=
}

# The local PostgreSQL of a first start: created under the data folder when there is no
# arquivo.ini yet (owned by postgres when we are root), started whenever it exists.
# $1: data folder; $2: the preparation tool.
# The language of the local server's messages (lc_messages): Brazilian Portuguese where the machine
# has that locale, so that the server's reason the program shows after its own words is
# Portuguese as far as the server's translation goes; else the C locale's English.
prx_locale_mensagens() {
  local l
  l=$(locale -a 2>/dev/null | grep -i -m1 -E '^pt_BR\.utf-?8$' || true)
  echo "${l:-C.UTF-8}"
}

prx_pg_local() {
  local dados=$1 preparar=$2
  local pgd="$dados/postgresql"
  if [ ! -f "$dados/arquivo.ini" ] && [ ! -f "$pgd/PG_VERSION" ]; then
    echo "Criando o servidor PostgreSQL local em $pgd"
    rm -rf "$pgd"
    PRX_PG_NOVO=$pgd
    trap _prx_desfazer_pg_novo EXIT
    mkdir -p "$pgd"
    chmod 700 "$pgd"
    if [ "$(id -u)" -eq 0 ]; then
      chown postgres: "$pgd"
      if ! runuser -u postgres -- test -x "$dados"; then
        echo "O usuário postgres não tem acesso a $dados; defina PRONTIVEX_HOME para outra pasta." >&2
        rm -rf "$pgd"
        return 1
      fi
    fi
    local senha pwfile porta
    senha=$(openssl rand -hex 16)
    pwfile=$(mktemp)
    printf '%s\n' "$senha" >"$pwfile"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$pwfile"
    if ! prx_as_pg_owner "$PRX_PG_BIN/initdb" -D "$pgd" -U postgres -A scram-sha-256 --pwfile="$pwfile" \
      -E UTF8 --locale=C.UTF-8 --lc-messages="$(prx_locale_mensagens)" >"$dados/initdb.log" 2>&1; then
      rm -f "$pwfile"
      cat "$dados/initdb.log" >&2
      rm -rf "$pgd"
      return 1
    fi
    rm -f "$pwfile"
    porta=$(prx_porta_livre 5432)
    {
      echo "port = $porta"
      echo "listen_addresses = '127.0.0.1'"
      echo "unix_socket_directories = ''"
    } | prx_as_pg_owner tee -a "$pgd/postgresql.conf" >/dev/null
    prx_as_pg_owner "$PRX_PG_BIN/pg_ctl" -D "$pgd" -l "$pgd/servidor.log" -w start >/dev/null
    # The company database, its scripts, a demo company, the administrator and arquivo.ini. When this
    # fails the cluster goes too, so that the next run starts over (its password is nowhere else).
    if ! PRX_SENHA_BANCO="$senha" "$preparar" --host 127.0.0.1 --porta "$porta" --login postgres --banco prontivex --demo; then
      prx_as_pg_owner "$PRX_PG_BIN/pg_ctl" -D "$pgd" -m fast stop >/dev/null 2>&1 || true
      rm -rf "$pgd"
      return 1
    fi
    PRX_PG_NOVO=
    trap - EXIT
    echo "Servidor local na porta $porta; configuração em $dados/arquivo.ini"
  elif [ -f "$pgd/PG_VERSION" ]; then
    if [ ! -f "$dados/arquivo.ini" ]; then
      echo "Aviso: $dados/arquivo.ini não existe; o servidor local em $pgd foi criado por uma" \
        "primeira execução que não terminou. Para começar de novo, pare-o e apague $pgd." >&2
    fi
    if ! prx_as_pg_owner "$PRX_PG_BIN/pg_ctl" -D "$pgd" status >/dev/null 2>&1; then
      echo "Iniciando o servidor PostgreSQL local ($pgd)"
      prx_as_pg_owner "$PRX_PG_BIN/pg_ctl" -D "$pgd" -l "$pgd/servidor.log" -w start >/dev/null
    fi
  fi
}
