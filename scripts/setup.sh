#!/usr/bin/env bash
# Installs the Debian packages listed in packages.txt that are not installed yet.
# Idempotent: does nothing when everything is present.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$here/packages.txt")
missing=()
for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
# npm is only needed when node did not bring it along.
if ! command -v npm >/dev/null 2>&1; then missing+=(npm); fi
[ ${#missing[@]} -eq 0 ] && exit 0

# sudo drops the environment, so the non-interactive frontend is passed through env.
install=(env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}")
update=(apt-get update -q)
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        {
            echo "setup: these Debian packages are missing: ${missing[*]}"
            echo "setup: sudo is not installed, so they cannot be installed from this account."
            echo "setup: either install sudo (as root: apt-get install sudo, then add yourself to"
            echo "setup: the sudo group), or run as root:"
            echo "    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y ${missing[*]}"
        } >&2
        exit 1
    fi
    install=(sudo "${install[@]}")
    update=(sudo "${update[@]}")
fi
echo "Installing: ${missing[*]}"
"${update[@]}"
"${install[@]}"
