# Sourced by the tests that need a fresh Debian 12 as a new user has one:
# a minimal root made by debootstrap, with this machine's apt sources.
# Needs root and Debian's archive.
#
#   fresh_root_make DIR        debootstraps DIR, with nothing mounted in it
#   fresh_root_enter DIR       mounts /proc and /dev in DIR
#   fresh_root_run DIR CMD...  runs CMD in DIR as root, in a new login's
#                              environment (and this one's DISPLAY and
#                              proxies)
#   fresh_root_remove DIR      ends what runs in DIR, unmounts all under it
#                              and deletes it

fresh_root_make() {
  local root=$1 mirror
  mirror=$(sed -n 's/^URIs: *\(http[^ ]*debian\)$/\1/p; s/^deb \(http[^ ]*debian\) bookworm .*/\1/p' \
    /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null | head -1 || true)
  mirror=${mirror:-http://deb.debian.org/debian}
  echo "== debootstrap from $mirror"
  # A download the archive drops ("Couldn't download packages") is tried
  # again from the start, as a user would: at most three times.
  local attempt
  for attempt in 1 2 3; do
    # A debootstrap that failed may have left the machine's /dev and /proc
    # mounted in the root: never delete across them.
    fresh_root_remove "$root" || return 1
    mkdir -p "$root"
    if debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1; then
      break
    fi
    tail -5 "$root.debootstrap.log"
    grep -q "Couldn't download" "$root.debootstrap.log" && [ "$attempt" -lt 3 ] || return 1
    echo "== debootstrap again"
  done
  rm -f "$root.debootstrap.log"
  # The archive as this machine reaches it (its updates and security too),
  # and the network's certificates.
  if compgen -G '/etc/apt/sources.list.d/*' >/dev/null; then
    cp /etc/apt/sources.list.d/* "$root/etc/apt/sources.list.d/"
    rm -f "$root/etc/apt/sources.list"
  fi
  [ ! -f /etc/apt/sources.list ] || cp /etc/apt/sources.list "$root/etc/apt/"
  # A frozen mirror's Release files are past their dates; what else this
  # machine's apt is told is not a new user's.
  grep -l 'Check-Valid-Until\|Check-Date' /etc/apt/apt.conf.d/* 2>/dev/null |
    while read -r conf; do cp "$conf" "$root/etc/apt/apt.conf.d/"; done
  mkdir -p "$root/etc/ssl/certs"
  [ ! -f /etc/ssl/certs/ca-certificates.crt ] || cp /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/certs/"
}

fresh_root_enter() {
  mount -t proc proc "$1/proc"
  mount --rbind /dev "$1/dev"
}

fresh_root_run() {
  local root=$1
  shift
  chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 TERM=dumb ${DISPLAY:+DISPLAY=$DISPLAY} \
    ${http_proxy:+http_proxy=$http_proxy} ${https_proxy:+https_proxy=$https_proxy} "$@"
}

fresh_root_remove() {
  local root pid
  root=$(realpath -m "$1")
  [ -d "$root" ] || return 0
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] && kill -9 "$pid" 2>/dev/null
  done
  findmnt -rn -o TARGET | { grep "^$root/" || true; } | sort -r | while read -r mount; do umount -l "$mount"; done
  if findmnt -rn -o TARGET | grep -q "^$root/"; then
    echo "left mounted under $root, not deleting it"
    return 1
  fi
  rm -rf --one-file-system "$root"
}
