# Gives an MSI the package code of its contents. wixl 0.101 draws a random one on every run
# (it ignores Package/@Id), so two builds of one source would differ, while Windows Installer
# takes two packages with one code to be the same package. The code is a name-based UUID, in
# NAMESPACE, of the package's SHA-256 with a code of zeros in its place; msibuild writes it
# with the summary's subject, author and template as they stand, which it rewrites alongside.
# Usage: cmake -DMSI=FILE -DMSIINFO=msiinfo -DMSIBUILD=msibuild -DNAMESPACE=UUID -P this file
execute_process(COMMAND ${MSIINFO} suminfo ${MSI}
    OUTPUT_VARIABLE summary COMMAND_ERROR_IS_FATAL ANY)
# Each in a variable of its own: the template ("x64;1033") holds a list separator.
foreach(field Subject Author Template)
    if(NOT summary MATCHES "(^|\n)${field}: ([^\n]*)")
        message(FATAL_ERROR "msiinfo shows no ${field} in the summary of ${MSI}:\n${summary}")
    endif()
    set(${field} "${CMAKE_MATCH_2}")
endforeach()

function(set_package_code code)
    execute_process(COMMAND ${MSIBUILD} ${MSI} -s "${Subject}" "${Author}" "${Template}"
        "{${code}}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()
set_package_code(00000000-0000-0000-0000-000000000000)
file(SHA256 ${MSI} contents)
string(UUID code NAMESPACE ${NAMESPACE} NAME ${contents} TYPE SHA1 UPPER)
set_package_code(${code})
