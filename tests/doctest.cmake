# Tests of the parts that build without Qt use doctest, which builds for Windows too. Included by
# the Linux and the Windows builds.
if(CMAKE_CROSSCOMPILING)
    # Debian's doctest is a header below /usr/include. Only its own folder goes on the cross
    # compiler's path: the host's C library headers beside it would hide MinGW's.
    find_path(TARVELO_DOCTEST_INCLUDE doctest/doctest.h PATHS /usr/include
        NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
    set(doctest_include ${CMAKE_BINARY_DIR}/doctest-include)
    file(MAKE_DIRECTORY ${doctest_include})
    file(CREATE_LINK ${TARVELO_DOCTEST_INCLUDE}/doctest ${doctest_include}/doctest SYMBOLIC)
    add_library(doctest::doctest INTERFACE IMPORTED)
    target_include_directories(doctest::doctest SYSTEM INTERFACE ${doctest_include})
else()
    find_package(doctest REQUIRED)
endif()
add_library(tarvelo_doctest_main OBJECT ${CMAKE_CURRENT_LIST_DIR}/cards/doctest_main.cpp)
target_link_libraries(tarvelo_doctest_main PUBLIC doctest::doctest)

# Adds a doctest executable and registers it with CTest (doctest reports its cases itself).
function(tarvelo_add_doctest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE tarvelo_doctest_main doctest::doctest ${ARG_LIBRARIES})
    tarvelo_warnings(${name})
    add_test(NAME ${name} COMMAND ${name})
    # A case that cannot run here makes the program end with 77 (tests/cards/skip.h).
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
    # Cross-built, it runs under Wine in the Windows lane's session.
    if(COMMAND tarvelo_use_wine_session)
        tarvelo_use_wine_session(TESTS ${name})
    endif()
endfunction()
