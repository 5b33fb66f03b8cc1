# Debian packages the project needs, installed once by scripts/run and scripts/test.
# Sourced, not run.

VELMORA_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  libjpeg62-turbo-dev libasound2-dev
  fonts-dejavu-core fonts-wqy-zenhei
  clang-14 libclang-rt-14-dev
  xvfb xauth x11-utils imagemagick openbox xdotool
  espeak-ng sox
  tango-icon-theme
)

velmora_fail() { echo "error: $*" >&2; exit 1; }

# Installs whatever of VELMORA_PACKAGES is missing (through sudo when not root).
velmora_install_packages() {
  local missing=()
  for p in "${VELMORA_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || velmora_fail "not root and no sudo: install ${missing[*]} by hand"
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq || velmora_fail "apt-get update failed"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}" \
    || velmora_fail "apt-get install failed for: ${missing[*]}"
}

# A private runtime folder for programs that want XDG_RUNTIME_DIR (Qt, the message bus).
velmora_runtime_dir() {
  if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "${XDG_RUNTIME_DIR}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d /tmp/velmora-runtime-XXXXXX) || velmora_fail "cannot make a runtime folder"
    chmod 700 "$XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR
    # Made for this run only: gone when the script ends.
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
  fi
}

velmora_jobs() { nproc 2>/dev/null || echo 2; }
