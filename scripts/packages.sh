# Debian packages the project needs, by purpose: each script installs the lists
# it needs. Sourced, not run.

# What building and running the two programs and the tools needs.
VELMORA_RUN_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n
  libjpeg62-turbo-dev libasound2-dev
  fonts-dejavu-core fonts-wqy-zenhei
)

# What the benchmarks add.
VELMORA_BENCH_PACKAGES=(libbenchmark-dev)

# What the tests add: GoogleTest, the reader of the real captures, the
# benchmarks' library (they are built with the tests), clang for the fuzz
# targets and its sanitizer runtime, an X server with a window manager,
# the X tools and a clicker for the tests that need a real display, and
# setfacl for the test of a folder's default ACL.
VELMORA_TEST_PACKAGES=(
  libgtest-dev libgmock-dev nlohmann-json3-dev "${VELMORA_BENCH_PACKAGES[@]}"
  clang-14 libclang-rt-14-dev
  xvfb x11-utils openbox xdotool
  acl
)

# What scripts/take-screenshots adds.
VELMORA_SCREENSHOT_PACKAGES=(xvfb x11-utils imagemagick)

# What the makers of the committed pictures and clips add.
VELMORA_PICTURE_PACKAGES=(imagemagick tango-icon-theme fonts-dejavu-core fonts-wqy-zenhei)
VELMORA_CLIP_PACKAGES=(espeak-ng sox)

velmora_fail() { echo "error: $*" >&2; exit 1; }

# velmora_install_packages <package...>: installs whichever of them is missing
# (through sudo when not root).
velmora_install_packages() {
  [ $# -gt 0 ] || velmora_fail "velmora_install_packages: no packages named"
  local missing=()
  for p in "$@"; do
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
