# The Windows build: MinGW's runtime DLLs, running the build's programs under Wine when cross-
# built, and the packages `cpack --preset windows` makes: a zip to unpack anywhere and an NSIS
# installer. Both hold the program with what it needs beside it.

# MinGW's C++ runtime, beside every program it builds.
set(KVARILAN_MINGW_RUNTIME)
foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "MinGW's ${dll} not found (${CMAKE_CXX_COMPILER} says '${path}')")
    endif()
    list(APPEND KVARILAN_MINGW_RUNTIME "${path}")
endforeach()

# The program's icon (app/CMakeLists.txt makes it), which the installer shows too.
set(KVARILAN_ICO ${CMAKE_BINARY_DIR}/app/kvarilan.ico)

get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_bin_dir "${qt_core_dll}" DIRECTORY)

if(CMAKE_CROSSCOMPILING)
    # Programs, the tests among them, run under Wine in a prefix of the build tree that finds
    # Qt's and MinGW's DLLs (cmake/wine-run.in).
    find_program(KVARILAN_WINE wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    set(wine_path ${qt_bin_dir})
    foreach(dll IN LISTS KVARILAN_MINGW_RUNTIME)
        get_filename_component(dir "${dll}" DIRECTORY)
        list(APPEND wine_path "${dir}")
    endforeach()
    list(REMOVE_DUPLICATES wine_path)
    string(JOIN ";" KVARILAN_WINE_PATH ${wine_path})
    set(KVARILAN_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
    # The window tests run on Qt's offscreen platform, which takes its fonts from one folder:
    # the face the Linux runs get for sans-serif, so that texts measure the same.
    set(KVARILAN_TEST_FONTS ${CMAKE_BINARY_DIR}/fonts)
    file(COPY /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
              /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
         DESTINATION ${KVARILAN_TEST_FONTS})
    get_filename_component(wine_dir "${KVARILAN_WINE}" DIRECTORY)
    set(KVARILAN_WINESERVER ${wine_dir}/wineserver)
    set(KVARILAN_WINE_RUN ${CMAKE_BINARY_DIR}/wine-run)
    # What scripts need to know of this build, for the shell to source: wine-run, the tests and
    # the start-up benchmark (tests/lib/wine.sh).
    set(KVARILAN_WINDOWS_ENV ${CMAKE_BINARY_DIR}/windows.env)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/windows.env.in ${KVARILAN_WINDOWS_ENV} @ONLY)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${KVARILAN_WINE_RUN} @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${KVARILAN_WINE_RUN})
endif()

if(NOT KVARILAN_BUILD_UI)
    return()
endif()

# What the program loads: Qt's libraries, its Windows platform and style plugins, MinGW's
# runtime, Qt's Russian texts; qt.conf tells Qt they are all beside the program.
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
              ${KVARILAN_MINGW_RUNTIME}
        DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QModernWindowsStylePlugin> DESTINATION styles)
find_file(KVARILAN_QT_RUSSIAN qtbase_ru.qm PATHS /usr/share/qt6/translations
          NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
install(FILES ${KVARILAN_QT_RUSSIAN} DESTINATION translations)
file(WRITE ${CMAKE_BINARY_DIR}/qt.conf "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")
install(FILES ${CMAKE_BINARY_DIR}/qt.conf DESTINATION .)

# Licences: Kvarilan's; Qt's LGPL (with the GPL it builds on), and where its source and our patch
# to it come from; the libraries built into Qt's DLLs (<source package>.txt); MinGW's runtime.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES /usr/share/common-licenses/LGPL-3 DESTINATION licenses RENAME Qt-LGPL-3.0.txt)
install(FILES /usr/share/common-licenses/GPL-3 DESTINATION licenses RENAME GPL-3.0.txt)
install(FILES ${KVARILAN_QT_WINDOWS}/kvarilan-qt-source.txt DESTINATION licenses
        RENAME Qt-source.txt)
install(DIRECTORY ${KVARILAN_QT_WINDOWS}/kvarilan-qt-patches/ DESTINATION licenses/Qt-patches)
install(DIRECTORY ${KVARILAN_QT_WINDOWS}/kvarilan-qt-licenses/ DESTINATION licenses)
# MinGW's, as Debian's packages have them, the package and its version on the first line.
foreach(licence IN ITEMS "gcc-mingw-w64-base MinGW-GCC-runtime" "mingw-w64-common MinGW-w64-runtime")
    separate_arguments(licence)
    list(GET licence 0 package)
    list(GET licence 1 name)
    execute_process(COMMAND dpkg-query -W -f=\${Version} ${package}
                    OUTPUT_VARIABLE package_version RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR package_version STREQUAL "")
        message(FATAL_ERROR "no version of ${package} (dpkg-query: ${status})")
    endif()
    file(READ /usr/share/doc/${package}/copyright text)
    file(WRITE ${CMAKE_BINARY_DIR}/licenses/${name}.txt "${package} ${package_version}\n\n${text}")
    install(FILES ${CMAKE_BINARY_DIR}/licenses/${name}.txt DESTINATION licenses)
endforeach()

set(CPACK_PACKAGE_NAME kvarilan)
set(CPACK_PACKAGE_VENDOR "${KVARILAN_DEVELOPER_NAME}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${KVARILAN_WEB_ADDRESS}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_FILE_NAME "kvarilan-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Kvarilan)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Kvarilan)
set(CPACK_STRIP_FILES ON)
# The zip unpacks into a folder of its own name.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)

# The installer: a Start-menu shortcut «Кварилан», an entry in Programs and Features with the
# program's icon, and an uninstaller.
set(CPACK_PACKAGE_EXECUTABLES kvarilan "Кварилан")
set(CPACK_NSIS_DISPLAY_NAME "Кварилан")
set(CPACK_NSIS_PACKAGE_NAME "Кварилан")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME kvarilan.exe)
set(CPACK_NSIS_MUI_ICON ${KVARILAN_ICO})
set(CPACK_NSIS_MUI_UNIICON ${KVARILAN_ICO})
set(CPACK_NSIS_URL_INFO_ABOUT "${KVARILAN_WEB_ADDRESS}")
set(CPACK_NSIS_CONTACT "${KVARILAN_EMAIL}")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# CMake's own installer script, made a 64-bit Unicode installer (Cyrillic texts; a 64-bit program,
# and Wine without its 32-bit half runs it): "Target amd64-unicode" after its first line (a
# comment after the byte-order mark), before anything it must precede. CPack would split the
# command into two arguments on makensis's command line. "SetDateSave off": the installer stores
# no file's time, among them the time CPack writes its own files at (the files installed get the
# time they are installed).
file(READ ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in nsis_template)
string(FIND "${nsis_template}" "\n" first_line_end)
math(EXPR rest_start "${first_line_end} + 1")
string(SUBSTRING "${nsis_template}" 0 ${rest_start} first_line)
string(SUBSTRING "${nsis_template}" ${rest_start} -1 rest)
file(WRITE ${CMAKE_BINARY_DIR}/nsis/NSIS.template.in
     "${first_line}Target amd64-unicode\nSetDateSave off\n${rest}")
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_BINARY_DIR}/nsis)
# Each generator names its file: the installer ends in -setup.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackWindows.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "include([[${KVARILAN_CPACK_SOURCE_DATE}]])\n" [[
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()
]])
# The zip's entries in an order of their own, not the file system's.
list(PREPEND CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/CPackSortedZip.cmake)
set(CPACK_GENERATOR ZIP NSIS)
include(CPack)

# Every program and library installed is stripped, and carries no time but SOURCE_DATE_EPOCH
# (cmake/StripInstalled.cmake); CPACK_STRIP_FILES reaches only the project's own targets. Called
# last, after every install rule.
function(kvarilan_strip_installed)
    if(NOT CMAKE_OBJDUMP)
        message(FATAL_ERROR "no objdump for ${CMAKE_CXX_COMPILER}")
    endif()
    install(CODE "set(KVARILAN_STRIP [[${CMAKE_STRIP}]])
                  set(KVARILAN_OBJDUMP [[${CMAKE_OBJDUMP}]])
                  set(KVARILAN_SOURCE_DATE_EPOCH ${KVARILAN_SOURCE_DATE_EPOCH})")
    install(SCRIPT ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/StripInstalled.cmake)
endfunction()
