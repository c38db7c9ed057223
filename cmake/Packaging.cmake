# The Debian package, made by `cpack -G DEB` in a build folder (see the "package" presets). It
# holds exactly what `cmake --install` puts under the prefix.
# The Debian package that ships the file at PATH on this machine; "" when none does.
function(kvarilan_debian_owner out path)
    set(owner "")
    find_program(KVARILAN_DPKG_QUERY dpkg-query)
    if(KVARILAN_DPKG_QUERY AND EXISTS "${path}")
        execute_process(COMMAND ${KVARILAN_DPKG_QUERY} --search "${path}"
                        OUTPUT_VARIABLE listing RESULT_VARIABLE failed ERROR_QUIET)
        if(NOT failed)
            string(REGEX MATCH "^[^:, ]+" owner "${listing}")
        endif()
    endif()
    set(${out} "${owner}" PARENT_SCOPE)
endfunction()

# dpkg-shlibdeps finds the Qt libraries the program links: its pictures are compiled in.
# Qt's own Russian texts are loaded by path when present: recommended, not required.
kvarilan_debian_owner(translations_package
                      "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_ru.qm")
# Qt's Wayland platform, for a window of its own on a Wayland desktop, crisp at every scale:
# without it Qt runs through XWayland, blurry at fractional scales. Debian 13's Qt GUI
# recommends it already, Debian 12's does not.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
if(translations_package)
    string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", ${translations_package}")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kvarilan)
set(CPACK_PACKAGE_VENDOR "${KVARILAN_DEVELOPER_NAME}")
set(CPACK_PACKAGE_CONTACT "${KVARILAN_DEVELOPER_NAME} <${KVARILAN_EMAIL}>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${KVARILAN_WEB_ADDRESS}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Lines kept short by hand: CPack copies them into the control file as they are.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "A small desktop program with a tab for each of length, mass, volume, speed,"
    "area, temperature, angle, energy, power and pressure. Typing a value into the"
    "field of any unit converts it at once into every other unit of the tab, with"
    "four significant digits and the user's decimal separator."
    "The interface is in Russian.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The .deb's own members get the same modes whatever the umask.
list(PREPEND CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/CPackDebModes.cmake)

include(CPack)
