# Debian packages Tallyhold builds and tests with; sourced by run-tally and run-tests.
TALLY_BUILD_PACKAGES="g++ cmake make pkg-config libncurses-dev libcups2-dev libcairo2-dev libpango1.0-dev fonts-dejavu-core"
TALLY_TEST_PACKAGES="$TALLY_BUILD_PACKAGES libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev tmux cups cups-client cups-bsd groff-base man-db dpkg-dev poppler-utils locales lintian"

# Installs whichever of the named packages are missing (through sudo when not root).
tally_install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq || return 1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" || return 1
}
