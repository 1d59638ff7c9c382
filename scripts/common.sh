# Shared by run.sh, test.sh and bench/run.sh: package install and build.
# Sourced, not run.

PRX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PRX_BUILD_DIR="${PRX_BUILD_DIR:-$PRX_ROOT/build}"
PRX_PG_BIN="${PRX_PG_BIN:-/usr/lib/postgresql/15/bin}"

PRX_PACKAGES=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev libqt6sql6-psql libqt6sql6-mysql libgl-dev
  libcurl4-openssl-dev libssl-dev zlib1g-dev
  libquazip1-qt6-dev libxlsxwriter-dev libcpp-httplib-dev libbenchmark-dev
  postgresql-15 postgresql-client-15 poppler-utils fonts-dejavu-core openssl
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

prx_build() {
  local jobs
  jobs=$(nproc)
  if [ ! -f "$PRX_BUILD_DIR/build.ninja" ]; then
    cmake -S "$PRX_ROOT" -B "$PRX_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release
  fi
  cmake --build "$PRX_BUILD_DIR" -j "$jobs"
}

# Runs a command as the postgres user when we are root (initdb refuses root).
prx_as_pg_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}
