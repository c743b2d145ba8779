#!/usr/bin/env bash
# Installs the game's .deb in a fresh Debian 12 root (debootstrap, packages from the Debian
# archive apt is configured with) and plays two levels headless there.
#   tools/package_test.sh BUILD_DIR        PACKAGE_ROOT=DIR keeps the root (made once, reused)
set -eu
build=$1
deb=$(ls -t "$build"/kickabout_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "no kickabout_*.deb in $build: run make package"; exit 1; }
root=${PACKAGE_ROOT:-$build/package-root}
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
if [ ! -x "$root/usr/bin/apt-get" ]; then
  echo "Making a Debian 12 root in $root"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$build/debootstrap.log" 2>&1 \
    || { tail -20 "$build/debootstrap.log"; exit 1; }
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/kickabout.deb"
mounted=0
if ! mountpoint -q "$root/proc"; then mount -t proc proc "$root/proc" && mounted=1; fi
trap '[ $mounted = 1 ] && umount "$root/proc"' EXIT
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
  sh -c 'apt-get update -qq && apt-get install -y -qq --no-install-recommends /tmp/kickabout.deb >/tmp/apt.log 2>&1 || { tail -20 /tmp/apt.log; exit 1; }'
echo "Installed: $(chroot "$root" dpkg-query -W -f='${Package} ${Version}' kickabout)"
rm -rf "$root/tmp/kickabout-data"
chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/tmp SDL_AUDIODRIVER=dummy \
  kickabout --headless --autoplay --levels 2 --data-dir /tmp/kickabout-data
echo "package test passed"
