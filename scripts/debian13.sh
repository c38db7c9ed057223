#!/usr/bin/env bash
# The Linux suite on Debian 13 (Qt 6.8, GCC 14), from a Debian 12 host, as root, in the Debian 13
# system scripts/debian13-run.sh makes and caches: builds the ci preset (warnings are errors) in
# build/ci-debian13 and runs its tests; then the Debian package built there and the one built on
# this host (build/package) each install and run there (tests/packaging/deb_installs.sh).
#   scripts/debian13.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $(id -u) -ne 0 ]]; then
    echo "debian13: making and entering the Debian 13 system needs root" >&2
    exit 1
fi
run=scripts/debian13-run.sh

# shellcheck disable=SC2016  # expanded inside
versions='$(cat /etc/debian_version), $(dpkg-query -W -f="Qt \${Version}" qt6-base-dev)'
$run bash -c "echo \"debian13: Debian $versions, GCC \$(g++ -dumpfullversion)\""
# The project's own set-up, which finds everything there.
$run scripts/install-deps.sh test
$run cmake --preset ci -B build/ci-debian13
$run cmake --build build/ci-debian13
# In a network namespace of its own: the tests' X servers and session buses cannot meet the
# host's, whose /tmp they do not see.
# A failure fails the script after the package tests have run too.
status=0
$run unshare -n ctest --preset ci --test-dir build/ci-debian13 || status=$?

# The packages: Debian 13's own, and Debian 12's from this host.
$run cmake --preset package -B build/package-debian13
$run cmake --build build/package-debian13
$run cpack --config build/package-debian13/CPackConfig.cmake -G DEB -B build/package-debian13
cmake --workflow --preset package
# Built here, it names Debian 13's Qt Core (the 64-bit time_t one); Debian 12's names its own,
# which Debian 13's provides.
$run tests/packaging/deb_installs.sh --names libqt6core6t64 build/package-debian13/kvarilan_*.deb
$run tests/packaging/deb_installs.sh build/package/kvarilan_*.deb
exit "$status"
