# Run at install time, after every other install rule (kvarilan_strip_installed in
# cmake/Windows.cmake), with KVARILAN_STRIP, KVARILAN_OBJDUMP and KVARILAN_SOURCE_DATE_EPOCH set.
# Every program and library installed is stripped of its symbols and debugging sections, the Qt
# and MinGW DLLs too: half the size, and `cmake --install` gives the files the packages hold.
# And none carries a time of the machine that built it: strip writes SOURCE_DATE_EPOCH into the
# PE header (the current time when it is unset), and the export table's time, the link's (Qt's
# own, from its build), becomes 0, as ld writes it with --no-insert-timestamp.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(KVARILAN_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
endif()
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    if(NOT file MATCHES "\\.(exe|dll)$")
        continue()
    endif()
    execute_process(COMMAND "${KVARILAN_OBJDUMP}" -h "${file}"
                    OUTPUT_VARIABLE sections RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "could not read the sections of ${file}")
    endif()
    # "IDX .edata SIZE VMA LMA FILE-OFFSET": the time follows the table's first four bytes.
    if(sections MATCHES "\n *[0-9]+ \\.edata +[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +([0-9a-f]+)")
        math(EXPR stamp "0x${CMAKE_MATCH_1} + 4")
        execute_process(COMMAND dd if=/dev/zero "of=${file}" bs=1 seek=${stamp} count=4
                                conv=notrunc status=none
                        RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "could not clear the export table's time in ${file}")
        endif()
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env
                            "SOURCE_DATE_EPOCH=${KVARILAN_SOURCE_DATE_EPOCH}"
                            "${KVARILAN_STRIP}" --strip-all "${file}"
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "could not strip ${file}")
    endif()
endforeach()
