#!/usr/bin/env bash
# Builds the Qt that the windows presets link against: Debian's own qt6-base source package,
# the same version as the host Qt (a cross build runs the host's moc, rcc and uic), cross-built
# with MinGW-w64 into a cache outside the work tree. Only Core, Gui, Widgets and Test, and the
# plugins they need.
#
# The install lands in ${KVARILAN_CACHE_DIR:-/var/cache/kvarilan}/qt-6.4.2-win64-<key>, where
# <key> hashes everything that shapes it: the source package's checksum, the patches, the
# configure options, the toolchain file, the compiler's and the host Qt's versions.
# The link qt-6.4.2-win64 beside it names the one the presets use. With the cache in place a run
# only checks the key; without it the build takes about half an hour on two cores.
#
# The DLLs and plugins it installs are the same, bit for bit, wherever the cache is and whenever
# and by whom it is built (tests/packaging/qt-rebuild.sh compares two builds): no path of the
# build folder, one time, the source package's, and the same modes whatever the umask.
set -euo pipefail
umask 022
export LC_ALL=C.UTF-8 TZ=UTC
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${KVARILAN_CACHE_DIR:-/var/cache/kvarilan}
qt_version=6.4.2
toolchain=$root/cmake/x86_64-w64-mingw32.cmake
patches=("$root"/scripts/qt-windows/*.patch)

host_deb=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
if [[ ${host_deb%%+*} != "$qt_version" ]]; then
    echo "build-qt-windows: the host Qt is '${host_deb:-not installed}', not $qt_version;" \
         "the Windows Qt is built from the same version as the host's" >&2
    exit 1
fi

# Off: what Kvarilan does not use, and Direct2D and the tablet support (the +dfsg tarball lacks
# 3rdparty/wintab). Bundled image and font libraries: MinGW has none of Debian's. FreeType stays
# on, as the offscreen platform the tests use needs it.
options=(
    -G Ninja
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_pkg_config=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_jpeg=OFF
    -DFEATURE_direct2d=OFF -DFEATURE_tabletevent=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF -DFEATURE_freetype=ON
    -DFEATURE_testlib=ON -DFEATURE_widgets=ON
    # Sources and generated files by paths relative to the build's own folder (<work>, replaced
    # below: the key cannot hash a path that holds it), in __FILE__ and wherever GCC writes one.
    "-DCMAKE_C_FLAGS=-ffile-prefix-map=<work>=."
    "-DCMAKE_CXX_FLAGS=-ffile-prefix-map=<work>=."
    # No time of the link in the PE headers and export tables: ld writes 0 there instead.
    -DCMAKE_SHARED_LINKER_FLAGS=-Wl,--no-insert-timestamp
    -DCMAKE_MODULE_LINKER_FLAGS=-Wl,--no-insert-timestamp
    -DCMAKE_EXE_LINKER_FLAGS=-Wl,--no-insert-timestamp
)

# The source package's index, in a private apt state: the system's sources are left as they are.
apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial"
cat >"$apt_dir/sources.list" <<EOF
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
EOF
apt_private=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o Dir::Etc::sourceparts=-
             -o "Dir::State::Lists=$apt_dir/lists" -o Debug::NoLocking=1)
apt-get "${apt_private[@]}" update -qq
# The .dsc's own checksum comes from the signed index; the .dsc lists those of the tarballs.
dsc_line=$(apt-get "${apt_private[@]}" source --print-uris "qt6-base=$host_deb" 2>/dev/null |
           grep "\.dsc' ")
dsc_name=$(awk '{print $2}' <<<"$dsc_line")
dsc_sha=$(awk '{print $4}' <<<"$dsc_line")
dsc_sha=${dsc_sha#SHA256:}
[[ -n $dsc_name && ${#dsc_sha} == 64 ]] || { echo "build-qt-windows: no qt6-base $host_deb source" >&2; exit 1; }

key=$({
    echo "$dsc_sha"
    cat "${patches[@]}" "$toolchain"
    printf '%s\n' "${options[@]}"
    x86_64-w64-mingw32-g++-posix --version | head -1
    echo "$host_deb"
} | sha256sum | cut -c1-16)
prefix=$cache/qt-$qt_version-win64-$key
link=$cache/qt-$qt_version-win64

# The Debian packages that made the build, with their versions: what a rebuild must match to
# give the same bytes. Noted when it is built (a cache from before has the ones installed now).
toolchain_packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
                    qt6-base-dev-tools cmake ninja-build)
note_toolchain() {
    [[ -f $prefix/kvarilan-qt-toolchain.txt ]] ||
        dpkg-query -W -f='  ${Package} ${Version}\n' "${toolchain_packages[@]}" \
            >"$prefix/kvarilan-qt-toolchain.txt"
}

# What the Windows packages say of where their Qt comes from, as the LGPL asks.
describe_source() {
    note_toolchain
    {
        echo "Qt $qt_version (Core, Gui, Widgets and the Windows platform and style plugins),"
        echo "built from Debian's source package qt6-base $host_deb, which applies Debian's own"
        echo "patches (debian/patches). Its .dsc has the SHA-256 checksum"
        echo "$dsc_sha"
        echo "and is served with its tarballs by Debian's archive and https://snapshot.debian.org."
        echo "Kvarilan's build applies, on top of them, the patches beside this file:"
        for patch in "${patches[@]}"; do echo "  $(basename "$patch")"; done
        echo "Configured with: ${options[*]}"
        echo "Built on Debian 12 with:"
        cat "$prefix/kvarilan-qt-toolchain.txt"
    } >"$prefix/kvarilan-qt-source.txt"
    mkdir -p "$prefix/kvarilan-qt-patches"
    cp "${patches[@]}" "$prefix/kvarilan-qt-patches/"
}

if [[ -f $prefix/.complete ]]; then
    describe_source
    ln -sfn "$(basename "$prefix")" "$link"
    echo "build-qt-windows: cached in $prefix"
    exit 0
fi

work=$cache/work-$key
rm -rf "$work"
mkdir -p "$work/download"
echo "build-qt-windows: fetching and building qt6-base $host_deb (about half an hour on two cores)"
(cd "$work/download" && apt-get "${apt_private[@]}" -o APT::Sandbox::User=root source \
    --download-only -qq "qt6-base=$host_deb" >/dev/null)
(
    cd "$work/download"
    echo "$dsc_sha  $dsc_name" | sha256sum --quiet -c -
    # Checksums-Sha256: lines of " <sha256> <size> <file>" up to the next field.
    awk '/^Checksums-Sha256:/{on=1; next} /^[^ ]/{on=0} on && NF==3 {print $1 "  " $3}' \
        "$dsc_name" | sha256sum --quiet -c -
)
# Checked above against the signed index, so dpkg-source's own signature check is not needed.
dpkg-source --no-check -x "$work/download/$dsc_name" "$work/src" >/dev/null 2>&1
for patch in "${patches[@]}"; do
    patch -d "$work/src" -p1 --quiet <"$patch"
done

# Every time a build records (rcc's times of the files in resources, __DATE__) is the time of the
# source package's last changelog entry.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$work/src/debian/changelog" -S Timestamp)
export SOURCE_DATE_EPOCH

# The install counts only once it is marked complete: an interrupted build starts over. Qt is
# relocatable: the prefix it is configured with is not written into its DLLs.
rm -rf "$prefix"
cmake -S "$work/src" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]//<work>/$work}" >"$work/configure.log" 2>&1 ||
    { tail -40 "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" --parallel "$(nproc)" >"$work/build.log" 2>&1 ||
    { grep -m20 -B2 -A8 'error' "$work/build.log" >&2 || tail -40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >/dev/null
describe_source
touch "$prefix/.complete"
ln -sfn "$(basename "$prefix")" "$link"
rm -rf "$work"
echo "build-qt-windows: installed in $prefix"
