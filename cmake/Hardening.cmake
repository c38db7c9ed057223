# KVARILAN_HARDEN: the hardening Debian builds its own packages with, the flags
# `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags` gives on Debian 13 (Debian 12's lacks
# stack clash and control-flow protection, which its GCC has). Written here once rather than read
# from dpkg-buildflags: the same on both and on any machine, and without its -g -O2 and
# -ffile-prefix-map for the folder it runs in, which the build type and cmake/Reproducible.cmake
# choose. Every target takes them, so that the start-up benchmark's floor is built as the program
# is. ELF only.
if(NOT KVARILAN_HARDEN OR WIN32)
    return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    message(FATAL_ERROR "KVARILAN_HARDEN: the flags are GCC's and Clang's")
endif()

add_compile_options(-fstack-protector-strong -fstack-clash-protection
                    -Wformat -Werror=format-security)
# dpkg-buildflags adds control-flow protection on x86 (its "branch" feature on arm64).
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
    add_compile_options(-fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    add_compile_options(-mbranch-protection=standard)
endif()

# Fortified functions need the optimiser (glibc warns without it). The sanitizers intercept the
# same functions and check them better: fortifying would hide the calls from them. Any level the
# compiler or CXXFLAGS set is replaced, never redefined.
if(NOT KVARILAN_SANITIZE)
    add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE>"
                        "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>")
endif()

# Read-only relocations, resolved at start.
add_link_options(-Wl,-z,relro -Wl,-z,now)

# Position-independent executables: Debian's GCC makes them by default, so dpkg-buildflags adds
# nothing for them, nor does this (CMake's way, POSITION_INDEPENDENT_CODE, would also compile the
# core library -fPIC). tests/packaging/hardening.sh checks the program is one.
