# Byte-for-byte builds: two builds of one commit, in any folder, at any time, with any umask and
# locale, ship the same bytes. Everything dated in the packages takes TARVELO_SOURCE_DATE_EPOCH:
# SOURCE_DATE_EPOCH as given when configuring, else the time of the last commit, else (a source
# tree without git) the changelog's time stamp, as a tarball keeps it.
set(TARVELO_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(TARVELO_SOURCE_DATE_EPOCH STREQUAL "")
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
            OUTPUT_VARIABLE TARVELO_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
            ERROR_QUIET)
        # A new commit configures again, so that the date follows it.
        execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse
                --path-format=absolute --git-path HEAD --git-path logs/HEAD
            OUTPUT_VARIABLE git_files OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        string(REPLACE "\n" ";" git_files "${git_files}")
        foreach(file IN LISTS git_files)
            if(EXISTS "${file}")
                set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
            endif()
        endforeach()
    endif()
endif()
if(NOT TARVELO_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    file(TIMESTAMP ${PROJECT_SOURCE_DIR}/packaging/changelog TARVELO_SOURCE_DATE_EPOCH "%s" UTC)
endif()
# The same moment as a UTC date, for the tools that take one.
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${TARVELO_SOURCE_DATE_EPOCH})
string(TIMESTAMP TARVELO_SOURCE_DATE "%Y-%m-%d %H:%M:%S" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
unset(saved_epoch)

# No build folder in what ships: the paths the compiler writes (__FILE__, debug information) are
# relative to the source folder. The later map wins, so the build folder, which may lie inside
# the source folder, comes last. The debug builds keep their full paths for the debugger.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    foreach(map "${PROJECT_SOURCE_DIR}/=" "${PROJECT_BINARY_DIR}/=build/")
        add_compile_options("$<$<CONFIG:Release,MinSizeRel>:-ffile-prefix-map=${map}>")
    endforeach()
endif()

# A PE file's header holds the link time unless told otherwise (its checksum follows it).
if(MINGW)
    add_link_options(LINKER:--no-insert-timestamp)
endif()

# Installed folders are 755 whatever the umask, in `cmake --install` and in the .deb.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
