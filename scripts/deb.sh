#!/bin/bash
# Builds the Debian package from the working tree into build-deb/ and checks it with lintian:
#   scripts/deb.sh [--version VERSION]
# --version builds the package as another version (a changelog entry of a local build is
# added to the copy that is built), for trying an upgrade.
# Installs what is missing with apt-get: the packages of scripts/setup.sh, debhelper and
# lintian, and the build dependencies that debian/control names.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
version=""
if [ "${1:-}" = "--version" ]; then
    version=${2:?--version needs a version}
fi
"$here/scripts/setup.sh"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
install() {
    [ $# -eq 0 ] && return
    echo "installing: $*" >&2
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$@" >&2
}
missing=()
for p in debhelper dpkg-dev lintian; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
install "${missing[@]+"${missing[@]}"}"
# The build dependencies, as dpkg-checkbuilddeps names the unmet ones.
unmet=$(cd "$here" && dpkg-checkbuilddeps 2>&1 | sed -n 's/.*Unmet build dependencies: //p' |
        sed 's/([^)]*)//g')
# shellcheck disable=SC2086
install $unmet

out="$here/build-deb"
src="$out/mavix"
rm -rf "$src" "$out"/mavix_* "$out"/mavix-dbgsym_*
mkdir -p "$src"
# The working tree as it is, without the build folders and what git ignores.
(cd "$here" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -xf - -C "$src"
if [ -n "$version" ]; then
    {
        printf 'mavix (%s) bookworm; urgency=medium\n\n  * Local build.\n\n' "$version"
        printf ' -- Mavix developers <dev@mavix.invalid>  %s\n\n' "$(date -R)"
        cat "$src/debian/changelog"
    } > "$src/debian/changelog.new"
    mv "$src/debian/changelog.new" "$src/debian/changelog"
fi
# Debhelper gives the build a home of its own; the compiler cache stays the user's.
export CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir 2>/dev/null || echo "$HOME/.cache/ccache")}
(cd "$src" && dpkg-buildpackage -b -us -uc -j"$(nproc)") > "$out/build.log" 2>&1 ||
    { tail -n 40 "$out/build.log" >&2; exit 1; }
changes=$(ls "$out"/mavix_*.changes)
echo "built: $(ls "$out"/mavix_*.deb)"
lintian --info --display-info --fail-on error "$changes"
