# Warnings for the project's own targets; third-party headers come in as system includes.
function(kvarilan_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
        -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-qual
        -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
    if(KVARILAN_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
