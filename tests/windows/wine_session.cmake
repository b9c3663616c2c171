# The Windows lane runs under Wine in one shared session (session.sh): an X server with openbox
# and a Wine prefix in the build folder, made by the first test and removed by the last. Every
# cross-built test runs through wine.sh, CTest's emulator for them.
set(TARVELO_WINE_SESSION ${CMAKE_BINARY_DIR}/wine-session)
set(CMAKE_CROSSCOMPILING_EMULATOR bash ${CMAKE_CURRENT_LIST_DIR}/wine.sh ${TARVELO_WINE_SESSION})

# Makes tests (all of directory DIRECTORY's, or those named) need the session, and lets only one
# of them use its desktop at a time, since they share its keyboard focus.
function(tarvelo_use_wine_session)
    cmake_parse_arguments(ARG "" "DIRECTORY" "TESTS" ${ARGN})
    set(tests ${ARG_TESTS})
    if(ARG_DIRECTORY)
        get_property(tests DIRECTORY ${ARG_DIRECTORY} PROPERTY TESTS)
    endif()
    set_tests_properties(${tests} PROPERTIES
        FIXTURES_REQUIRED wine_session
        RESOURCE_LOCK wine_desktop
        LABELS windows)
endfunction()
