# Run by cpack after the DEB generator, before the checksums: CPack writes the three members of
# the .deb under the umask and ar keeps their modes, so a umask that lets the group write would
# change the package. They become 100644, as dpkg-deb writes them.
set(mode_file "${CPACK_TOPLEVEL_DIRECTORY}/deb-member-mode")
file(WRITE "${mode_file}" "100644  ")
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    file(SIZE "${deb}" size)
    set(header 8)  # after "!<arch>\n"
    while(header LESS size)
        # A member's header: name (16 bytes), time (12), owner (6), group (6), mode (8),
        # size (10), "`\n".
        file(READ "${deb}" fields OFFSET ${header} LIMIT 60)
        if(NOT fields MATCHES "`\n$")
            message(FATAL_ERROR "${deb}: no ar member header at byte ${header}")
        endif()
        string(SUBSTRING "${fields}" 48 10 member_size)
        string(STRIP "${member_size}" member_size)
        math(EXPR mode_offset "${header} + 40")
        execute_process(COMMAND dd "of=${deb}" bs=1 seek=${mode_offset} conv=notrunc status=none
                        INPUT_FILE "${mode_file}"
                        RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "${deb}: could not set the mode of the member at byte ${header}")
        endif()
        # Members start at even offsets.
        math(EXPR header "${header} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
endforeach()
