#!/usr/bin/env bash
# package.sh [BUILD_DIR]: installs what the package build needs when missing,
# builds the three programs as a release in BUILD_DIR (default build-package)
# and makes the Debian package zan64-config_<version>_<arch>.deb there with
# CPack. Its dependencies come from dpkg-shlibdeps (see packaging/). Prints
# the package's control fields and path.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-package}
bash scripts/deps.sh dpkg-dev file
# The package needs the programs only; the tests and benchmarks are not built.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$dir" --target zan64config zan64ctl zan64sim
rm -f "$dir"/zan64-config_*.deb
(cd "$dir" && cpack -G DEB >cpack.log) || { cat "$dir/cpack.log"; exit 1; }
package=$(ls "$dir"/zan64-config_*.deb)
dpkg-deb -I "$package" control
echo "$package"
