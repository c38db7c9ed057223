# Run by cpack once the files are staged, before it packs them: their times, which NSIS stores in
# the installer, become SOURCE_DATE_EPOCH (cmake/CPackSourceDate.cmake.in sets it).
execute_process(COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -exec
                        touch --no-dereference "--date=@$ENV{SOURCE_DATE_EPOCH}" {} +
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "could not set the times of the files in ${CPACK_TEMPORARY_DIRECTORY}")
endif()
