#!/usr/bin/env bash
# The Debian package built by cpack (make package): its control data names
# the Debian package of every shared library the programs link and runs no
# maintainer script; its dependencies resolve on an empty Debian 12 system;
# installed with dpkg into a throw-away root it works, an upgrade and a removal
# leave the user's preferences and dictionaries alone.
# Usage: package_test.sh BUILD_DIR
set -u
build="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"

# The package, and the same program as a later version to upgrade to.
if ! (cd "$build" && cpack -G DEB -B "$work/first" && cpack -G DEB -B "$work/later" -D CPACK_PACKAGE_VERSION=0.1.0+1) \
  >"$work/cpack.log" 2>&1; then
  stopAfter "$work/cpack.log"
fi
deb=$(ls "$work"/first/tarvela_*.deb)
later=$(ls "$work"/later/tarvela_*.deb)

# Control data.
field() { dpkg-deb -f "$1" "$2"; }
[ "$(field "$deb" Package)" = tarvela ] && pass || fail "package name: $(field "$deb" Package)"
[ "$(field "$deb" Architecture)" = "$(dpkg --print-architecture)" ] && pass || fail "architecture"
members=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | sort | tr '\n' ' ')
[ "$members" = "control md5sums " ] && pass || fail "control members besides control and md5sums: $members"

# Every shared library a packaged program or module links comes from a Debian
# package named in Depends.
dpkg-deb -x "$deb" "$work/contents"
depends=" $(field "$deb" Depends | sed 's/([^)]*)//g; s/[ ,|]\+/ /g') "
owner() {  # the Debian package of a library path, with or without the /usr prefix
  { dpkg -S "$1" || dpkg -S "/usr$1" || dpkg -S "${1#/usr}"; } 2>/dev/null | head -n 1 | cut -d: -f1
}
for elf in $(cd "$work/contents" && find . -type f -perm -u+x -o -type f -name '*.so'); do
  description=$(file "$work/contents/$elf")
  [[ "$description" == *ELF*", stripped"* ]] || { fail "not a stripped ELF file: $description"; continue; }
  for needed in $(readelf -d "$work/contents/$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(ldd "$work/contents/$elf" | awk -v n="$needed" '$1 == n && $2 == "=>" { print $3 } $1 ~ ("/" n "$") { print $1 }')
    package=$(owner "$path")
    if [ -n "$package" ] && [[ "$depends" == *" $package "* ]]; then pass; else
      fail "$elf links $needed ($path, package '${package}') not in Depends:$depends"
    fi
  done
done
# The desktop program also needs Qt's platform plugins, which it loads itself.
[[ "$depends" == *" qt6-qpa-plugins "* ]] && pass || fail "Depends lacks qt6-qpa-plugins"

# Contents: everything under /usr, the programs and their module included.
outside=$(dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '^\./usr/' | grep -v '^\./$')
[ -z "$outside" ] && pass || fail "files outside /usr: $outside"
for path in ./usr/bin/tarvela ./usr/bin/tarvela-cli ./usr/share/applications/app.tarvela.Tarvela.desktop \
  ./usr/share/metainfo/app.tarvela.Tarvela.metainfo.xml ./usr/share/man/man1/tarvela-cli.1.gz \
  ./usr/share/doc/tarvela/THIRD-PARTY-NOTICES.md ./usr/share/icons/hicolor/256x256/apps/app.tarvela.Tarvela.png; do
  dpkg-deb --contents "$deb" | awk '{print $6}' | grep -qx "$path" && pass || fail "the package lacks $path"
done
dpkg-deb --contents "$deb" | awk '{print $6}' | grep -qE '^\./usr/lib/.*/libtarvela_pdf_engine\.so$' && pass ||
  fail "the package lacks the PDF engine module"

# The dependencies resolve from the Debian archive on a system where nothing
# is installed (apt's simulation over an empty package status). Needs apt's
# package lists (apt-get update).
if ls /var/lib/apt/lists/*_Packages* >/dev/null 2>&1; then
  : >"$work/empty-status"
  check "dependencies resolve on an empty system" bash -c \
    "apt-get install -s --no-install-recommends -o Dir::State::status='$work/empty-status' '$deb' | \
     grep -q '^Conf tarvela '"
else
  echo "apt has no package lists: resolving the dependencies on an empty system is not checked"
fi

# Install, upgrade and remove with dpkg in a throw-away root. The library
# dependencies are those of this machine, so dpkg is told not to check them.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
dpkg_root() {
  dpkg --root="$root" --admindir="$root/var/lib/dpkg" --log=/dev/null --force-not-root --force-depends "$@"
}
# The user's data, as the desktop program stores it.
settings="$root/home/user/.config/Tarvela/Tarvela.conf"
mkdir -p "$(dirname "$settings")"
printf '[General]\ntarvela.preferenze="{\\"theme\\":\\"dark\\"}"\ntarvela.dizionario="{\\"entries\\":[]}"\n' >"$settings"
cp "$settings" "$work/settings.before"
printf 'Il canone mensile è di 800 euro.\n' >"$work/canone.txt"

check "install" dpkg_root -i "$deb"
check "installed version" bash -c "dpkg-query --admindir='$root/var/lib/dpkg' -W -f='\${Version}' tarvela | grep -qx '$(field "$deb" Version)'"
check "installed program reads a PDF" bash -c \
  "cd '$work' && '$root/usr/bin/tarvela-cli' reduce --format pdf -o canone.pdf canone.txt 2>/dev/null && \
   '$root/usr/bin/tarvela-cli' extract canone.pdf | grep -q 'Il canone mensile'"
check "upgrade" dpkg_root -i "$later"
check "upgraded version" bash -c "dpkg-query --admindir='$root/var/lib/dpkg' -W -f='\${Version}' tarvela | grep -qx '0.1.0+1'"
check "upgraded program reads a PDF" bash -c "'$root/usr/bin/tarvela-cli' extract '$work/canone.pdf' | grep -q 'Il canone'"
check "upgrade keeps the user's data" cmp "$work/settings.before" "$settings"
check "remove" dpkg_root -r tarvela
[ ! -e "$root/usr/bin/tarvela" ] && [ -z "$(find "$root/usr" -type f 2>/dev/null)" ] && pass ||
  fail "files left after removal: $(find "$root/usr" -type f | head -n 3)"
check "removal keeps the user's data" cmp "$work/settings.before" "$settings"
check "purge" dpkg_root -P tarvela
check "purge keeps the user's data" cmp "$work/settings.before" "$settings"

finish
