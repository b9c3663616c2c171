# One warning policy for every target the project builds.
function(tarvelo_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(TARVELO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
