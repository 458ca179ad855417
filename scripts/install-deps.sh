#!/usr/bin/env bash
# Installs the Debian packages of scripts/debian-packages.txt that are missing
# (as root, or through sudo). Does nothing when all are there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
missing=()
while read -r package; do
  [[ -z $package || $package == \#* ]] && continue
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$package")
done < "$here/debian-packages.txt"
# Node.js may come from another packager that bundles npm: then npm is no package.
if [[ " ${missing[*]-} " == *" npm "* ]] && command -v npm >/dev/null; then
  missing=("${missing[@]/npm}")
fi
read -ra missing <<< "${missing[*]-}"
(( ${#missing[@]} == 0 )) && exit 0
echo "Installing: ${missing[*]}"
sudo=()
(( EUID == 0 )) || sudo=(sudo)
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
