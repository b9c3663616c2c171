# Sets ARPSIZE in the MSI at MSI: the installed size in KiB, the files of FOLDER added up, which
# Add/Remove Programs shows. It can only be known once the program is built.
# Usage: cmake -DMSIBUILD=... -DMSI=... -DFOLDER=... -P msi_size.cmake
file(GLOB files ${FOLDER}/*)
set(bytes 0)
foreach(file IN LISTS files)
    file(SIZE ${file} size)
    math(EXPR bytes "${bytes} + ${size}")
endforeach()
math(EXPR kib "(${bytes} + 1023) / 1024")
execute_process(COMMAND ${MSIBUILD} ${MSI}
    -q "INSERT INTO `Property` (`Property`, `Value`) VALUES ('ARPSIZE', '${kib}')"
    COMMAND_ERROR_IS_FATAL ANY)
