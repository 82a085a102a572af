# shellcheck shell=bash
# Shared by scripts/play and scripts/test; sourced, not run.
# Every function works without a terminal or stdin (CI=true, cron, ssh -T).

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export DEBIAN_FRONTEND=noninteractive

say() { printf 'windlass: %s\n' "$*" >&2; }
die() {
  say "$*"
  exit 1
}

# The packages from scripts/packages.txt that dpkg does not report as installed.
missing_packages() {
  local pkg status
  while read -r pkg; do
    pkg="${pkg%%#*}"
    pkg="${pkg//[[:space:]]/}"
    [[ -z "$pkg" ]] && continue
    status="$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)"
    [[ "$status" == installed ]] || printf '%s\n' "$pkg"
  done <"$ROOT/scripts/packages.txt"
}

# Installs what is missing when run as root; otherwise prints the command and stops.
ensure_packages() {
  command -v dpkg-query >/dev/null || die "dpkg-query not found: these scripts expect Debian 12"
  local missing
  mapfile -t missing < <(missing_packages)
  ((${#missing[@]} == 0)) && return 0
  if [[ "$(id -u)" -ne 0 ]]; then
    say "missing Debian packages: ${missing[*]}"
    say "install them with:"
    printf 'sudo apt-get install -y %s\n' "${missing[*]}"
    exit 1
  fi
  say "installing ${missing[*]}"
  apt-get update </dev/null || die "apt-get update failed"
  apt-get install -y --no-install-recommends "${missing[@]}" </dev/null ||
    die "apt-get install failed"
}

# configure_once DIR [cmake -D options...]: configures DIR with Ninja unless it already is.
# Later builds re-run CMake by themselves when a CMakeLists.txt changes.
configure_once() {
  local dir="$1"
  shift
  if [[ -f "$dir/build.ninja" && -f "$dir/CMakeCache.txt" ]]; then
    # Folders configured before warnings became an option get it turned on once.
    grep -q '^WINDLASS_WERROR:BOOL=ON$' "$dir/CMakeCache.txt" ||
      cmake -S "$ROOT" -B "$dir" -DWINDLASS_WERROR=ON </dev/null >/dev/null
    return 0
  fi
  if [[ -f "$dir/CMakeCache.txt" ]] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
    die "$dir was configured with another generator; remove it and run again"
  fi
  say "configuring $dir"
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWINDLASS_WERROR=ON "$@" \
    </dev/null
}

# WINDLASS_JOBS caps the build and test jobs, for machines shared by several builds.
jobs_count() { echo "${WINDLASS_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }
