#!/usr/bin/env bash
# Installs the Debian packages the build, the tool and the tests need, and any
# named as arguments, when missing. The fonts cover every interface language:
# DejaVu the Latin, Turkish, Czech, Slovak and Cyrillic texts, WenQuanYi Micro
# Hei (the smaller package with both) the Simplified and Traditional Chinese.
set -euo pipefail
packages=(cmake g++ ninja-build qt6-base-dev qt6-base-dev-tools libgl-dev libglx-dev
          fonts-dejavu-core fonts-wqy-microhei xauth xvfb poppler-utils desktop-file-utils appstream
          man-db "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
