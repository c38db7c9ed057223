# Run by cpack once the files are staged, before it packs them.
# Their times, which the zip keeps (cmake/CPackSortedZip.cmake), become SOURCE_DATE_EPOCH (set by
# cmake/CPackSourceDate.cmake.in).
execute_process(COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -exec
                        touch --no-dereference "--date=@$ENV{SOURCE_DATE_EPOCH}" {} +
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "could not set the times of the files in ${CPACK_TEMPORARY_DIRECTORY}")
endif()

# The uninstaller's lists, which CPack writes in the order the file system lists the staged
# files (an order of its own on each file system), are written here in the same form, sorted:
# every file and folder, then the folders, each before the one holding it.
if(CPACK_GENERATOR STREQUAL "NSIS")
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${CPACK_TEMPORARY_DIRECTORY}"
         "${CPACK_TEMPORARY_DIRECTORY}/*")
    set(CPACK_NSIS_DELETE_FILES "")
    set(folders)
    foreach(entry IN LISTS entries)
        string(REPLACE "/" "\\" name "${entry}")
        string(APPEND CPACK_NSIS_DELETE_FILES "  Delete \"$INSTDIR\\${name}\"\n")
        if(IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}/${entry}")
            list(APPEND folders "${name}")
        endif()
    endforeach()
    list(SORT folders ORDER DESCENDING)
    set(CPACK_NSIS_DELETE_DIRECTORIES "")
    foreach(folder IN LISTS folders)
        string(APPEND CPACK_NSIS_DELETE_DIRECTORIES "  RMDir \"$INSTDIR\\${folder}\"\n")
    endforeach()
endif()
