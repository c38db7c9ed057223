# The windows presets' toolchain: the MinGW-w64 cross build of cmake/x86_64-w64-mingw32.cmake,
# against the Qt that scripts/build-qt-windows.sh builds into the cache.
include(${CMAKE_CURRENT_LIST_DIR}/x86_64-w64-mingw32.cmake)

if(DEFINED ENV{KVARILAN_CACHE_DIR})
    set(kvarilan_cache "$ENV{KVARILAN_CACHE_DIR}")
else()
    set(kvarilan_cache /var/cache/kvarilan)
endif()
set(KVARILAN_QT_WINDOWS "${kvarilan_cache}/qt-6.8.2-win64" CACHE PATH
    "Qt for Windows, as scripts/build-qt-windows.sh installs it")
list(APPEND CMAKE_FIND_ROOT_PATH "${KVARILAN_QT_WINDOWS}")
list(APPEND CMAKE_PREFIX_PATH "${KVARILAN_QT_WINDOWS}")
# The plugins' targets, which the packages and tests name: Debian's Qt leaves them out unless asked.
set(QT_SKIP_AUTO_PLUGIN_INCLUSION OFF CACHE BOOL "")
# Qt's tools (moc, rcc, uic) are the host's, of the same version.
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
# -O2, not CMake's -O3: at -O3 GCC warns falsely (-Wrestrict) inside libstdc++'s string code,
# and the presets treat warnings as errors.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of Release builds")
# Hardened as the Qt it links (scripts/build-qt-windows.sh): _FORTIFY_SOURCE, the stack
# protector, and ASLR with high entropy and DEP in every PE header. __stack_chk_fail and the
# checked functions come from GCC's static libssp, after every object and before Windows' own
# libraries (CMake's defaults for MinGW-w64), not from libssp-0.dll, which the stack protector's
# flag at the link would add.
set(CMAKE_C_FLAGS_INIT "-D_FORTIFY_SOURCE=2 -fstack-protector-strong")
set(CMAKE_CXX_FLAGS_INIT "-D_FORTIFY_SOURCE=2 -fstack-protector-strong")
foreach(kind IN ITEMS EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "-Wl,--dynamicbase,--high-entropy-va,--nxcompat")
endforeach()
foreach(lang IN ITEMS C CXX)
    set(CMAKE_${lang}_STANDARD_LIBRARIES "-l:libssp.a -lkernel32 -luser32 -lgdi32 -lwinspool \
-lshell32 -lole32 -loleaut32 -luuid -lcomdlg32 -ladvapi32" CACHE STRING "")
endforeach()
