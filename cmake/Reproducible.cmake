# Two builds of the same source give the same packages, bit for bit, wherever and whenever they
# run: every time they carry is one time, SOURCE_DATE_EPOCH, and no path of the build machine
# reaches the binaries. Included before any target and after Qt is found.

# The seconds since 1970 at midnight UTC starting DATE (YYYY-MM-DD), in OUT.
function(kvarilan_date_epoch out date)
    if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
        message(FATAL_ERROR "'${date}' is not a date YYYY-MM-DD")
    endif()
    set(year ${CMAKE_MATCH_1})
    set(month ${CMAKE_MATCH_2})
    set(day ${CMAKE_MATCH_3})
    # Days since 1970-01-01 in the proleptic Gregorian calendar, counting years from March so
    # that the leap day comes last.
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
    endif()
    math(EXPR era "${year} / 400")
    math(EXPR year_of_era "${year} - ${era} * 400")
    math(EXPR day_of_year "(153 * ((${month} + 9) % 12) + 2) / 5 + ${day} - 1")
    math(EXPR day_of_era
         "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
    math(EXPR seconds "(${era} * 146097 + ${day_of_era} - 719468) * 86400")
    set(${out} ${seconds} PARENT_SCOPE)
endfunction()

# The committer time of the commit checked out, in OUT; "" outside a git checkout of this project
# (a source tree unpacked inside another repository must not take that one's commits).
function(kvarilan_commit_time out)
    set(${out} "" PARENT_SCOPE)
    find_program(KVARILAN_GIT git)
    if(NOT KVARILAN_GIT)
        return()
    endif()
    execute_process(COMMAND ${KVARILAN_GIT} rev-parse --show-toplevel
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE toplevel RESULT_VARIABLE failed
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(failed OR NOT IS_DIRECTORY "${toplevel}")
        return()
    endif()
    file(REAL_PATH "${toplevel}" toplevel)
    file(REAL_PATH "${PROJECT_SOURCE_DIR}" source)
    if(NOT toplevel STREQUAL source)
        return()
    endif()
    execute_process(COMMAND ${KVARILAN_GIT} log -1 --format=%ct
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE time RESULT_VARIABLE failed
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT failed AND time MATCHES "^[0-9]+$")
        set(${out} ${time} PARENT_SCOPE)
    endif()
endfunction()

# KVARILAN_SOURCE_DATE_EPOCH: the environment's SOURCE_DATE_EPOCH when set; else the time of the
# last commit; else midnight UTC starting KVARILAN_RELEASE_DATE. Read when the build is
# configured, as the presets and workflows do each time.
set(KVARILAN_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(NOT KVARILAN_SOURCE_DATE_EPOCH STREQUAL "")
    if(NOT KVARILAN_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
        message(FATAL_ERROR "SOURCE_DATE_EPOCH '${KVARILAN_SOURCE_DATE_EPOCH}' is not a number")
    endif()
    set(origin "SOURCE_DATE_EPOCH")
else()
    kvarilan_commit_time(KVARILAN_SOURCE_DATE_EPOCH)
    set(origin "the last commit")
    if(KVARILAN_SOURCE_DATE_EPOCH STREQUAL "")
        kvarilan_date_epoch(KVARILAN_SOURCE_DATE_EPOCH ${KVARILAN_RELEASE_DATE})
        set(origin "KVARILAN_RELEASE_DATE, not a git checkout")
    endif()
endif()
message(STATUS "Time in the packages: ${KVARILAN_SOURCE_DATE_EPOCH}, from ${origin}")

# Sources and generated files by relative paths in __FILE__ and debugging information; the later
# map wins where a build folder lies inside the source tree. Debug builds keep whole paths, which
# debuggers follow without help.
set(relative_paths "$<AND:$<COMPILE_LANGUAGE:CXX>,$<NOT:$<CONFIG:Debug>>>")
add_compile_options("$<${relative_paths}:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
                    "$<${relative_paths}:-ffile-prefix-map=${PROJECT_BINARY_DIR}=.>")

# MinGW's ld writes the link's time into the PE headers unless told not to (installing then
# writes SOURCE_DATE_EPOCH there: cmake/StripInstalled.cmake).
if(WIN32)
    add_link_options(-Wl,--no-insert-timestamp)
endif()

# Folders that installing makes get the same mode whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# rcc records each file's time in the program; SOURCE_DATE_EPOCH in its environment replaces them.
# Qt's resource rules run Qt6::rcc, which becomes a script that sets it: when the epoch changes
# only the resources are made again, not the pictures they hold nor anything else.
if(TARGET Qt6::rcc)
    get_target_property(rcc Qt6::rcc LOCATION)
    set(KVARILAN_RCC ${CMAKE_BINARY_DIR}/rcc-source-date)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/rcc-source-date.in ${KVARILAN_RCC} @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    get_target_property(configurations Qt6::rcc IMPORTED_CONFIGURATIONS)
    foreach(configuration IN LISTS configurations)
        set_property(TARGET Qt6::rcc PROPERTY IMPORTED_LOCATION_${configuration} ${KVARILAN_RCC})
    endforeach()
    set_property(TARGET Qt6::rcc PROPERTY IMPORTED_LOCATION ${KVARILAN_RCC})
endif()

# CPack: the same epoch for every archive (the environment's, where set when cpack runs), the
# times of the staged files set to it, the uninstaller's lists in an order of their own, and
# SHA256SUMS beside the packages. A CPack project file of one's own includes
# KVARILAN_CPACK_SOURCE_DATE first.
set(KVARILAN_CPACK_SOURCE_DATE ${CMAKE_BINARY_DIR}/CPackSourceDate.cmake)
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackSourceDate.cmake.in ${KVARILAN_CPACK_SOURCE_DATE}
               @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${KVARILAN_CPACK_SOURCE_DATE})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/CPackStaged.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/CPackChecksums.cmake)
