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

# The packages of the lists named (scripts/packages-NAME.txt) that dpkg does not report as
# installed.
missing_packages() {
  local list pkg status
  for list in "$@"; do
    while read -r pkg; do
      pkg="${pkg%%#*}"
      pkg="${pkg//[[:space:]]/}"
      [[ -z "$pkg" ]] && continue
      status="$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)"
      [[ "$status" == installed ]] || printf '%s\n' "$pkg"
    done <"$ROOT/scripts/packages-$list.txt"
  done
}

# ensure_packages LIST...: installs what is missing of those lists when run as root;
# otherwise prints the command and stops.
ensure_packages() {
  command -v dpkg-query >/dev/null || die "dpkg-query not found: these scripts expect Debian 12"
  local missing
  mapfile -t missing < <(missing_packages "$@")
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

# configure_once DIR [cmake -D options...]: configures DIR with Ninja unless it already is;
# a configured DIR gets the WINDLASS_ options given whose cached values differ. Later
# builds re-run CMake by themselves when a CMakeLists.txt changes. Warnings are errors here.
configure_once() {
  local dir="$1"
  shift
  local options=(-DWINDLASS_WERROR=ON "$@")
  if [[ -f "$dir/build.ninja" && -f "$dir/CMakeCache.txt" ]]; then
    local opt name value changed=()
    for opt in "${options[@]}"; do
      # Only our own options: a changed compiler would make CMake start the folder afresh.
      [[ "$opt" == -DWINDLASS_*=* ]] || continue
      name="${opt#-D}"
      value="${name#*=}"
      name="${name%%=*}"
      grep -qxF -e "$name:BOOL=$value" -e "$name:STRING=$value" -e "$name:UNINITIALIZED=$value" \
        "$dir/CMakeCache.txt" || changed+=("$opt")
    done
    if ((${#changed[@]})); then
      say "reconfiguring $dir with ${changed[*]}"
      cmake -S "$ROOT" -B "$dir" "${changed[@]}" </dev/null >/dev/null
    fi
    return 0
  fi
  if [[ -f "$dir/CMakeCache.txt" ]] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
    die "$dir was configured with another generator; remove it and run again"
  fi
  say "configuring $dir"
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" </dev/null
}

# WINDLASS_JOBS caps the build and test jobs, for machines shared by several builds.
jobs_count() { echo "${WINDLASS_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }
