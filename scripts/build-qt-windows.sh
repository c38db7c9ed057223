#!/usr/bin/env bash
# Builds the Qt that the windows presets link against: Debian 13's own qt6-base source package,
# the same version as Debian 13's Qt (a cross build runs the host's moc, rcc and uic), cross-built
# with Debian 13's MinGW-w64 into a cache outside the work tree. Only Core, Gui, Widgets and
# Test, and the plugins they need. Its zlib, libpng, PCRE2, FreeType and HarfBuzz are Debian's
# too: the newest source packages of Debian 13 (its updates and security updates included,
# Debian's patches applied), built as static libraries that Qt links as system libraries, in
# place of the copies Qt bundles. On a Debian 13 host it builds there; on another (Debian 12), as
# root, in the Debian 13 system of scripts/debian13-run.sh, into the same cache.
#
# The install lands in ${KVARILAN_CACHE_DIR:-/var/cache/kvarilan}/qt-6.8.2-win64-<key>, where
# <key> hashes everything that shapes it: the source packages' checksums, the patches, the
# configure options, the toolchain file, the versions of the compiler, of the tools and of the
# host Qt. The link qt-6.8.2-win64 beside it names the one the presets use. With the cache in
# place a run only checks the key; without it the build takes about half an hour on two cores, on
# KVARILAN_QT_JOBS cores (all by default).
#
# Runs at once over one cache wait for each other: one updates the private apt state at a time,
# one builds a key while the others wait and then find it built. Without a network apt keeps the
# lists it has, so a cache that is complete still answers.
#
# The DLLs and plugins it installs are the same, bit for bit, wherever the cache is and whenever
# and by whom it is built (tests/packaging/qt-rebuild.sh compares two builds): no path of the
# build folder, one time, that of qt6-base's changelog, and the same modes whatever the umask.
#   scripts/build-qt-windows.sh           builds it, unless the cache holds it
#   scripts/build-qt-windows.sh --newest  prints "<package> <version> <.dsc's SHA-256>" for each
#                                         source package the archive serves now; exits with 3
#                                         when the archive is out of reach
set -euo pipefail
newest=0
case ${1:-} in
    --newest) newest=1 ;;
    '') ;;
    *) echo "usage: $0 [--newest]" >&2; exit 2 ;;
esac
umask 022
export LC_ALL=C.UTF-8 TZ=UTC
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ $(. /etc/os-release && echo "${VERSION_ID:-}") != 13 ]]; then
    exec "$root/scripts/debian13-run.sh" "$root/scripts/build-qt-windows.sh" "$@"
fi
cache=${KVARILAN_CACHE_DIR:-/var/cache/kvarilan}
qt_version=6.8.2
toolchain=$root/cmake/x86_64-w64-mingw32.cmake
# The libraries in the order they build: each links those before it. FreeType is built without
# HarfBuzz (which is built without FreeType), as Qt's own copies are.
libraries=(zlib libpng1.6 pcre2 freetype harfbuzz)
shopt -s nullglob
patches=("$root"/scripts/qt-windows/*.patch)
shopt -u nullglob

host_deb=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
if [[ ${host_deb%%+*} != "$qt_version" ]]; then
    echo "build-qt-windows: the host Qt is '${host_deb:-not installed}', not $qt_version;" \
         "the Windows Qt is built from the same version as the host's" >&2
    exit 1
fi

# Hardened as Debian's own builds are, where MinGW-w64 can: _FORTIFY_SOURCE (MinGW-w64's
# headers check the C library's string and memory functions, as glibc's do), the stack
# protector, ASLR with high entropy and DEP. The stack protector's __stack_chk_fail and the
# checked functions come from GCC's static libssp, after every object and before Windows' own
# libraries (CMake's defaults for MinGW-w64): the stack protector's flag at the link would add
# libssp's DLL, which nothing ships.
hardening_compile="-D_FORTIFY_SOURCE=2 -fstack-protector-strong"
hardening_link="-Wl,--dynamicbase,--high-entropy-va,--nxcompat"
standard_libraries="-l:libssp.a -lkernel32 -luser32 -lgdi32 -lwinspool -lshell32 -lole32 -loleaut32 -luuid -lcomdlg32 -ladvapi32"

# Sources and generated files by paths relative to the build's own folder (<work>, replaced
# below: the key cannot hash a path that holds it), in __FILE__ and wherever GCC writes one. No
# time of the link in the PE headers and export tables: ld writes 0 there instead.
compile_flags="$hardening_compile -ffile-prefix-map=<work>=."
link_flags="$hardening_link -Wl,--no-insert-timestamp"
deps='<work>/deps'

# The libraries: static, without their programs, tests and documents.
library_options=(
    -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_INSTALL_PREFIX=$deps -DCMAKE_INSTALL_LIBDIR=lib
    "-DCMAKE_C_FLAGS=$compile_flags" "-DCMAKE_CXX_FLAGS=$compile_flags"
    -DZLIB_LIBRARY=$deps/lib/libz.a -DZLIB_INCLUDE_DIR=$deps/include
    -DPNG_LIBRARY=$deps/lib/libpng16.a -DPNG_PNG_INCLUDE_DIR=$deps/include
)
zlib_options=()
libpng1_6_options=(-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF)
# The 16-bit library, the one Qt uses, with the JIT compiler, as Qt's own copy has on x86-64.
pcre2_options=(-DPCRE2_BUILD_PCRE2_8=OFF -DPCRE2_BUILD_PCRE2_16=ON -DPCRE2_SUPPORT_JIT=ON
               -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF -DPCRE2_SHOW_REPORT=OFF
               -DBUILD_STATIC_LIBS=ON)
# Compressed fonts through zlib, colour bitmaps through libpng, as Qt's own copy has them.
freetype_options=(-DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON -DFT_DISABLE_BZIP2=ON
                  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON)
harfbuzz_options=(-DHB_HAVE_FREETYPE=OFF -DHB_BUILD_SUBSET=OFF)

# Off: what Kvarilan does not use, Direct2D's platform plugin and the tablet support (the +dfsg
# tarball lacks 3rdparty/wintab). Direct2D itself stays: QtGui builds its DirectWrite font engine
# only with it. The image, font and text libraries are the ones built above (pkg-config, on for
# nothing else, would find the host's); FreeType as the offscreen platform the tests use, and the
# program's own text engine, need it.
options=(
    -G Ninja
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    # No SBOM documents: nothing ships them.
    -DQT_GENERATE_SBOM=OFF
    -DFEATURE_pkg_config=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_jpeg=OFF
    -DFEATURE_direct2d=ON -DFEATURE_direct2d1_1=OFF -DFEATURE_tabletevent=OFF
    # Nor these widgets, dialogs and document formats; Qt's own code does without them.
    -DFEATURE_graphicsview=OFF -DFEATURE_mdiarea=OFF -DFEATURE_dockwidget=OFF
    -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_wizard=OFF
    -DFEATURE_colordialog=OFF -DFEATURE_fontdialog=OFF -DFEATURE_filedialog=OFF
    -DFEATURE_fontcombobox=OFF -DFEATURE_keysequenceedit=OFF -DFEATURE_dial=OFF
    -DFEATURE_lcdnumber=OFF -DFEATURE_columnview=OFF -DFEATURE_splashscreen=OFF
    -DFEATURE_undoview=OFF -DFEATURE_undogroup=OFF -DFEATURE_undostack=OFF
    -DFEATURE_undocommand=OFF -DFEATURE_systemtrayicon=OFF -DFEATURE_movie=OFF
    -DFEATURE_pdf=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_textodfwriter=OFF -DFEATURE_mimetype_database=OFF
    -DFEATURE_system_zlib=ON -DFEATURE_system_png=ON -DFEATURE_system_pcre2=ON
    -DFEATURE_system_harfbuzz=ON -DFEATURE_system_freetype=ON -DFEATURE_freetype=ON
    -DFEATURE_testlib=ON -DFEATURE_widgets=ON
    -DPKG_CONFIG_EXECUTABLE=/bin/false
    -DZLIB_LIBRARY=$deps/lib/libz.a -DZLIB_INCLUDE_DIR=$deps/include
    -DPNG_LIBRARY=$deps/lib/libpng16.a -DPNG_PNG_INCLUDE_DIR=$deps/include
    -DPCRE2_LIBRARY_RELEASE=$deps/lib/libpcre2-16.a -DPCRE2_INCLUDE_DIRS=$deps/include
    -DFreetype_DIR=$deps/lib/cmake/freetype
    -DHARFBUZZ_LIBRARIES=$deps/lib/libharfbuzz.a -DHARFBUZZ_INCLUDE_DIRS=$deps/include
    # PCRE2's header declares its functions as a DLL's unless told the library is static.
    "-DCMAKE_C_FLAGS=$compile_flags -DPCRE2_STATIC"
    "-DCMAKE_CXX_FLAGS=$compile_flags -DPCRE2_STATIC"
    "-DCMAKE_SHARED_LINKER_FLAGS=$link_flags"
    "-DCMAKE_MODULE_LINKER_FLAGS=$link_flags"
    "-DCMAKE_EXE_LINKER_FLAGS=$link_flags"
    "-DCMAKE_C_STANDARD_LIBRARIES=$standard_libraries"
    "-DCMAKE_CXX_STANDARD_LIBRARIES=$standard_libraries"
)

# The source packages' index, in a private apt state: the system's sources and caches are left
# as they are. One run at a time uses it (apt's own locks are off: they are the system's).
apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache"
exec {apt_lock}>"$cache/apt.lock"
flock "$apt_lock"
cat >"$apt_dir/sources.list.new" <<EOF
deb-src http://deb.debian.org/debian trixie main
deb-src http://deb.debian.org/debian trixie-updates main
deb-src http://deb.debian.org/debian-security trixie-security main
EOF
mv "$apt_dir/sources.list.new" "$apt_dir/sources.list"
apt_private=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o Dir::Etc::sourceparts=-
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
             -o Debug::NoLocking=1)
# Unreachable, apt keeps the lists it has, checked as signed when they came.
if ! apt-get "${apt_private[@]}" update -qq --error-on=any 2>"$apt_dir/update.log"; then
    ((newest == 0)) || { cat "$apt_dir/update.log" >&2; exit 3; }
    [[ -n $(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -print -quit) ]] ||
        { cat "$apt_dir/update.log" >&2; exit 1; }
    echo "build-qt-windows: Debian's archive is out of reach; using the lists from before" >&2
fi

# A source package, the newest the lists serve (or the version given): its version, its .dsc's
# name and that .dsc's checksum, which comes from the signed index (the .dsc lists those of the
# tarballs).
declare -A version dsc_name dsc_sha
find_source() {
    local package=$1 wanted=${2:+=$2} line name
    line=$(apt-get "${apt_private[@]}" source --print-uris "$package$wanted" 2>/dev/null |
           grep "\.dsc' ") || true
    name=$(awk '{print $2}' <<<"$line")
    dsc_sha[$package]=$(awk '{sub(/^SHA256:/, "", $4); print $4}' <<<"$line")
    [[ -n $name && ${#dsc_sha[$package]} == 64 ]] ||
        { echo "build-qt-windows: no source package $package$wanted" >&2; exit 1; }
    dsc_name[$package]=$name
    # The version with its epoch, which the file name leaves out.
    version[$package]=$(apt-cache "${apt_private[@]}" showsrc --only-source "$package" |
        awk -v dsc=" $name" 'index($0, dsc) && v {print v; exit} /^Package:/ {v=""} /^Version:/ {v=$2}')
    [[ -n ${version[$package]} ]] || { echo "build-qt-windows: no version of $name" >&2; exit 1; }
}
find_source qt6-base "$host_deb"
for library in "${libraries[@]}"; do find_source "$library"; done
exec {apt_lock}>&-
if ((newest)); then
    for package in qt6-base "${libraries[@]}"; do
        echo "$package ${version[$package]} ${dsc_sha[$package]}"
    done
    exit 0
fi

# The options of each library, named by its package (libpng1.6: libpng1_6_options).
library_options_of() {
    local -n each="${1//./_}_options"
    printf '%s\n' "${library_options[@]}" "${each[@]}"
}

# The Debian packages that make the build, with their versions: the compiler, its headers and
# runtime, the binutils, the host Qt's tools, CMake and Ninja.
toolchain_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-base binutils-mingw-w64-x86-64
                    mingw-w64-x86-64-dev qt6-base-dev-tools qt6-base-dev cmake ninja-build)
toolchain_versions=$(dpkg-query -W -f='  ${Package} ${Version}\n' "${toolchain_packages[@]}")
key=$({
    echo "${dsc_sha[qt6-base]}"
    cat "${patches[@]}" "$toolchain"
    echo "$toolchain_versions"
    printf '%s\n' "${options[@]}"
    for library in "${libraries[@]}"; do
        echo "$library ${dsc_sha[$library]}"
        library_options_of "$library"
    done
    x86_64-w64-mingw32-g++-posix --version | head -1
    echo "$host_deb"
} | sha256sum | cut -c1-16)
prefix=$cache/qt-$qt_version-win64-$key
link=$cache/qt-$qt_version-win64

# One build of a key at a time: a run that finds another building it waits, then finds it built.
exec {build_lock}>"$prefix.lock"
if ! flock -n "$build_lock"; then
    echo "build-qt-windows: waiting for the build of $(basename "$prefix") another run makes"
    flock "$build_lock"
fi

# A file written whole or not at all, for a run that reads it meanwhile.
write_file() {
    cat >"$1.new.$$"
    mv -f "$1.new.$$" "$1"
}

# The Debian packages that made the build, with their versions: what a rebuild must match to
# give the same bytes (the key holds them).
note_toolchain() {
    [[ -f $prefix/kvarilan-qt-toolchain.txt ]] ||
        printf '%s\n' "$toolchain_versions" | write_file "$prefix/kvarilan-qt-toolchain.txt"
}

# What the Windows packages say of where their Qt comes from, as the LGPL asks, and of the
# libraries in it, each with its licence in kvarilan-qt-licenses/ (licenses/ in the packages).
describe_source() {
    note_toolchain
    {
        echo "Qt $qt_version (Core, Gui, Widgets and the Windows platform and style plugins),"
        echo "built from Debian's source package (its .dsc's SHA-256 checksum below it)"
        echo "qt6-base ${version[qt6-base]}"
        echo "  ${dsc_sha[qt6-base]}"
        echo "which applies Debian's own patches (debian/patches). Debian's archive and"
        echo "https://snapshot.debian.org serve each source package named here with its tarballs."
        if ((${#patches[@]})); then
            echo "Kvarilan's build applies, on top of them, the patches beside this file:"
            for patch in "${patches[@]}"; do echo "  $(basename "$patch")"; done
        else
            echo "Kvarilan's build applies no patch of its own."
        fi
        echo "Linked into Qt's DLLs, in place of the copies Qt bundles, these libraries built"
        echo "from Debian's source packages with Debian's patches (each .dsc's SHA-256 checksum"
        echo "below it; the licences in <package>.txt beside this file):"
        for library in "${libraries[@]}"; do
            echo "$library ${version[$library]}"
            echo "  ${dsc_sha[$library]}"
        done
        echo "Configured with: ${options[*]}"
        echo "The libraries configured with:"
        for library in "${libraries[@]}"; do
            echo "  $library: $(library_options_of "$library" | tr '\n' ' ')"
        done
        echo "Built on Debian 13 with:"
        cat "$prefix/kvarilan-qt-toolchain.txt"
    } | write_file "$prefix/kvarilan-qt-source.txt"
    mkdir -p "$prefix/kvarilan-qt-patches"
    for patch in "${patches[@]}"; do
        write_file "$prefix/kvarilan-qt-patches/$(basename "$patch")" <"$patch"
    done
}

publish() {
    describe_source
    ln -sfn "$(basename "$prefix")" "$link.new.$$"
    mv -fT "$link.new.$$" "$link"
}

if [[ -f $prefix/.complete ]]; then
    publish
    echo "build-qt-windows: cached in $prefix"
    exit 0
fi

work=$cache/work-$key
rm -rf "$work"
mkdir -p "$work/download"
echo "build-qt-windows: fetching and building qt6-base ${version[qt6-base]} and" \
     "${libraries[*]} (about half an hour on two cores)"
sources=(qt6-base "${libraries[@]}")
wanted=()
for package in "${sources[@]}"; do wanted+=("$package=${version[$package]}"); done
exec {apt_lock}>"$cache/apt.lock"
flock "$apt_lock"
(cd "$work/download" && apt-get "${apt_private[@]}" -o APT::Sandbox::User=root source \
    --download-only -qq "${wanted[@]}" >/dev/null)
exec {apt_lock}>&-
for package in "${sources[@]}"; do
    (
        cd "$work/download"
        echo "${dsc_sha[$package]}  ${dsc_name[$package]}" | sha256sum --quiet -c -
        # Checksums-Sha256: lines of " <sha256> <size> <file>" up to the next field.
        awk '/^Checksums-Sha256:/{on=1; next} /^[^ ]/{on=0} on && NF==3 {print $1 "  " $3}' \
            "${dsc_name[$package]}" | sha256sum --quiet -c -
    )
    # Checked above against the signed index, so dpkg-source's own signature check is not needed.
    dpkg-source --no-check -x "$work/download/${dsc_name[$package]}" "$work/src-$package" \
        >/dev/null 2>&1
done
mv "$work/src-qt6-base" "$work/src"
for patch in "${patches[@]}"; do
    patch -d "$work/src" -p1 --quiet <"$patch"
done

# Every time a build records (rcc's times of the files in resources, __DATE__) is the time of the
# source package's last changelog entry.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$work/src/debian/changelog" -S Timestamp)
export SOURCE_DATE_EPOCH
jobs=${KVARILAN_QT_JOBS:-$(nproc)}

# The libraries into <work>/deps. zlib's CMake builds its DLL beside the static library, unasked:
# only the static one is built and installed, under the name the others look for.
for library in "${libraries[@]}"; do
    mapfile -t configure < <(library_options_of "$library")
    log=$work/build-$library.log
    cmake -S "$work/src-$library" -B "$work/build-$library" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
          "${configure[@]//<work>/$work}" >"$log" 2>&1 || { tail -40 "$log" >&2; exit 1; }
    if [[ $library == zlib ]]; then
        cmake --build "$work/build-zlib" --target zlibstatic --parallel "$jobs" >>"$log" 2>&1 ||
            { tail -40 "$log" >&2; exit 1; }
        install -D -m 644 "$work/build-zlib/libzlibstatic.a" "$work/deps/lib/libz.a"
        install -d "$work/deps/include"
        install -m 644 -t "$work/deps/include" "$work/src-zlib/zlib.h" \
            "$work/build-zlib/zconf.h"
    else
        cmake --build "$work/build-$library" --parallel "$jobs" >>"$log" 2>&1 ||
            { grep -m20 -B2 -A8 'error' "$log" >&2 || tail -40 "$log" >&2; exit 1; }
        cmake --install "$work/build-$library" >>"$log" 2>&1 || { tail -40 "$log" >&2; exit 1; }
    fi
done

# The install counts only once it is marked complete: an interrupted build starts over. Qt is
# relocatable: the prefix it is configured with is not written into its DLLs.
rm -rf "$prefix"
cmake -S "$work/src" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]//<work>/$work}" >"$work/configure.log" 2>&1 ||
    { tail -40 "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 ||
    { grep -m20 -B2 -A8 'error' "$work/build.log" >&2 || tail -40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >/dev/null

# Each library's licence: the package and version on the first line, then its upstream licence
# (Debian's copyright files add those of test fonts and build files, which Qt's DLLs do not hold).
licence_files() {
    case $1 in
        freetype) echo LICENSE.TXT docs/FTL.TXT ;;
        harfbuzz) echo COPYING ;;
        libpng1.6) echo LICENSE ;;
        pcre2) echo LICENCE.md ;;
        zlib) echo LICENSE ;;
    esac
}
mkdir -p "$prefix/kvarilan-qt-licenses"
for library in "${libraries[@]}"; do
    {
        echo "$library ${version[$library]}"
        for file in $(licence_files "$library"); do
            printf '\n==> %s <==\n\n' "$file"
            cat "$work/src-$library/$file"
        done
    } >"$prefix/kvarilan-qt-licenses/$library.txt"
done
describe_source
touch "$prefix/.complete"
publish
rm -rf "$work"
echo "build-qt-windows: installed in $prefix"
