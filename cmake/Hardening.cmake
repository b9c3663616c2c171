# Debian's hardening flags, as `dpkg-buildflags` gives them with hardening=+all, for the build
# that is shipped: the release preset turns them on. The sanitizer and fuzzer builds leave them
# out, as _FORTIFY_SOURCE and the sanitizers' own checks get in each other's way. They are the
# flags of ELF systems; a Windows build has its own.
option(TARVELO_HARDENING "Build with Debian's hardening flags" OFF)
if(NOT TARVELO_HARDENING OR WIN32)
    return()
endif()

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# Fortified functions need the optimiser; every configuration that sets this optimises.
add_compile_definitions(_FORTIFY_SOURCE=2)
# Like dpkg-buildflags, only where the compiler has them for the target (control-flow
# protection is for x86).
foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "TARVELO_HAS${flag}" result)
    check_cxx_compiler_flag(${flag} ${result})
    if(${result})
        add_compile_options(${flag})
    endif()
endforeach()

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
check_pie_supported()
add_link_options(LINKER:-z,relro LINKER:-z,now)
