# The Windows lane runs under Wine in one shared session (session.sh): an X server with openbox
# and a Wine prefix in the build folder, made by the first test and removed by the last. Every
# cross-built test runs through wine.sh, CTest's emulator for them.
set(TARVELO_WINE_SESSION ${CMAKE_BINARY_DIR}/wine-session)
set(CMAKE_CROSSCOMPILING_EMULATOR bash ${CMAKE_CURRENT_LIST_DIR}/wine.sh ${TARVELO_WINE_SESSION})

# Makes the tests (of the current folder) need the session. With DESKTOP, only one of them uses
# its desktop at a time, since they share its keyboard focus.
function(tarvelo_use_wine_session)
    cmake_parse_arguments(ARG "DESKTOP" "" "TESTS" ${ARGN})
    set(tests ${ARG_TESTS})
    set_tests_properties(${tests} PROPERTIES FIXTURES_REQUIRED wine_session LABELS windows)
    if(ARG_DESKTOP)
        set_tests_properties(${tests} PROPERTIES RESOURCE_LOCK wine_desktop)
    endif()
endfunction()
