# Run by cpack after each generator, before the checksums. CPack's zip holds the staged files in
# the order the file system lists them, an order of its own on each file system: the zip is made
# again with Info-ZIP's zip, its entries sorted by name. -X keeps out the extra fields, whose
# access and change times would be the machine's: each entry keeps its mode and a DOS time, in
# the time zone cpack runs in (UTC, set by cmake/CPackSourceDate.cmake.in). -9: the smallest.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.zip$")
        continue()
    endif()
    find_program(KVARILAN_ZIP zip REQUIRED)
    # The zip's top folder is the staged one (CPACK_INCLUDE_TOPLEVEL_DIRECTORY).
    get_filename_component(base "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY)
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${base}"
         "${CPACK_TEMPORARY_DIRECTORY}/*")
    string(JOIN "\n" names ${entries})
    file(WRITE "${base}/zip-entries" "${names}\n")
    file(REMOVE "${package}")
    # Without the options a user may keep in ZIPOPT or ZIP.
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=ZIPOPT --unset=ZIP
                            "${KVARILAN_ZIP}" -X -9 -q -@ "${package}"
                    WORKING_DIRECTORY "${base}" INPUT_FILE "${base}/zip-entries"
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "zip could not make ${package} again")
    endif()
endforeach()
