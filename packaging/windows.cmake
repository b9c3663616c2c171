# `make package-windows`: tarvelo-<version>-windows-x64.zip with the program, the README and the
# licence, and an MSI of the same (wixl, from msitools) that installs into Program Files with a
# Start-menu entry. Both land in the build folder; every build makes them.
find_program(TARVELO_WIXL wixl REQUIRED DOC "wixl, the MSI builder of msitools")

set(package_name tarvelo-${PROJECT_VERSION}-windows-x64)
set(TARVELO_ZIP ${CMAKE_BINARY_DIR}/${package_name}.zip)
set(TARVELO_MSI ${CMAKE_BINARY_DIR}/${package_name}.msi)

set(documents ${PROJECT_SOURCE_DIR}/README.md)
set(TARVELO_LICENSE_COMPONENT "")
set(TARVELO_LICENSE_COMPONENT_REF "")
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
    list(APPEND documents ${PROJECT_SOURCE_DIR}/LICENSE)
    set(TARVELO_LICENSE_COMPONENT
"          <Component Id=\"License\" Guid=\"A73FF138-4816-47CD-8F55-852915F0FAA5\" Win64=\"yes\">
            <File Id=\"LicenseFile\" Name=\"LICENSE\" Source=\"LICENSE\"
                  KeyPath=\"yes\"/>
          </Component>")
    set(TARVELO_LICENSE_COMPONENT_REF "      <ComponentRef Id=\"License\"/>")
endif()
set(wxs ${CMAKE_CURRENT_BINARY_DIR}/tarvelo.wxs)
configure_file(windows.wxs.in ${wxs} @ONLY)

set(stage ${CMAKE_CURRENT_BINARY_DIR}/zip)
set(staged ${TARVELO_EXECUTABLE}.exe)
foreach(document ${documents})
    get_filename_component(name ${document} NAME)
    list(APPEND staged ${name})
endforeach()
# Both are made from one folder holding the files as they are shipped; wixl takes the installer's
# sources from the folder it runs in.
add_custom_command(OUTPUT ${TARVELO_ZIP} ${TARVELO_MSI}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tarvelo> ${documents} ${stage}
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage}
        ${CMAKE_COMMAND} -E tar cf ${TARVELO_ZIP} --format=zip -- ${staged}
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage}
        ${TARVELO_WIXL} --arch x64 --output ${TARVELO_MSI} ${wxs}
    DEPENDS tarvelo ${wxs} ${documents}
    COMMENT "Packing ${package_name}.zip and .msi"
    VERBATIM)
add_custom_target(package-windows ALL DEPENDS ${TARVELO_ZIP} ${TARVELO_MSI})

# For the packages' test.
set(TARVELO_ZIP ${TARVELO_ZIP} PARENT_SCOPE)
set(TARVELO_MSI ${TARVELO_MSI} PARENT_SCOPE)
