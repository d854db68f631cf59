# shellcheck shell=bash
# Sourced by the set-up and package scripts: running a command as root and
# installing what is missing. Not a command itself.

# Whether this script can become root: it is root, or sudo is there to ask.
can_be_root() {
  [ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null
}

# as_root CMD...: runs CMD as root, through sudo when not root. Without
# sudo (a Debian installed with a root password) it says what to run as
# root and exits.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "$(basename "$0"): run as root or install sudo: $*" >&2
    exit 1
  fi
}

# missing_packages PKG...: prints those of PKG that are not installed.
missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || echo "$p"
  done
}

# install_packages PKG...: installs those of PKG that are missing, asking
# apt only for them. Another apt at work is waited for.
install_packages() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  [ ${#missing[@]} -gt 0 ] || return 0
  if ! can_be_root; then
    echo "$(basename "$0"): these packages are missing: ${missing[*]}" >&2
    echo "run as root or install sudo: apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    -o DPkg::Lock::Timeout=300 "${missing[@]}"
}
