# The version as people read it: major.minor with two minor digits ("1.00"), shown by
# `tarvelo --version` and in the Windows version resource, which keeps all four numbers in its
# binary fields.
set(minor ${PROJECT_VERSION_MINOR})
if(minor LESS 10)
    set(minor "0${minor}")
endif()
set(TARVELO_SHORT_VERSION "${PROJECT_VERSION_MAJOR}.${minor}")
unset(minor)
set(TARVELO_RC_VERSION
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},${PROJECT_VERSION_TWEAK}")
