# `make package-windows`: tarvelo-<version>-windows-x64.zip, one folder of that name with the
# program, a README for Windows users and the licence, and an MSI of the same (wixl, from
# msitools) that installs into Program Files with a Start-menu entry and upgrades an older
# version in place. Both land in the build folder; every build makes them.
find_program(TARVELO_WIXL wixl REQUIRED DOC "wixl, the MSI builder of msitools")
find_program(TARVELO_MSIBUILD msibuild REQUIRED DOC "msibuild, the MSI table editor of msitools")
find_program(TARVELO_MSIINFO msiinfo REQUIRED DOC "msiinfo, the MSI reader of msitools")
find_program(TARVELO_ZIP_TOOL zip REQUIRED DOC "Info-ZIP's zip")
find_program(TARVELO_FAKETIME faketime REQUIRED DOC "faketime, which gives wixl the clock it dates by")

# Windows Installer compares only the first three numbers of a product version: an MSI that
# differs from another only in the fourth would install beside it as a second product. So the
# fourth is always 0, and the others stay within what a product version can hold.
if(PROJECT_VERSION_TWEAK AND NOT PROJECT_VERSION_TWEAK EQUAL 0)
    message(FATAL_ERROR "Version ${PROJECT_VERSION}: the MSI needs 0 as the fourth number, "
        "which Windows Installer ignores; count the release in the first three")
endif()
if(PROJECT_VERSION_MAJOR GREATER 255 OR PROJECT_VERSION_MINOR GREATER 255
        OR PROJECT_VERSION_PATCH GREATER 65535)
    message(FATAL_ERROR "Version ${PROJECT_VERSION}: an MSI's version holds at most 255.255.65535")
endif()

set(package_name tarvelo-${PROJECT_VERSION}-windows-x64)
set(TARVELO_ZIP ${CMAKE_BINARY_DIR}/${package_name}.zip)
set(TARVELO_MSI ${CMAKE_BINARY_DIR}/${package_name}.msi)

# The installer's identity. The UpgradeCode stays the same for every version, so that a newer
# one finds and replaces an older one; the ProductCode is made from it and the version, so it
# changes with the version and stays the same for two builds of one version.
set(TARVELO_UPGRADE_CODE D4F3D13D-ADC2-4F85-8730-5EB638BB6FF0)
string(UUID TARVELO_PRODUCT_CODE NAMESPACE ${TARVELO_UPGRADE_CODE} NAME ${PROJECT_VERSION}
    TYPE SHA1 UPPER)

# The README for Windows users, with Windows line ends for every Notepad.
set(readme ${CMAKE_CURRENT_BINARY_DIR}/README.txt)
configure_file(README-windows.txt.in ${readme} @ONLY NEWLINE_STYLE CRLF)
set(documents ${readme})
set(TARVELO_LICENSE_COMPONENT "")
set(TARVELO_LICENSE_COMPONENT_REF "")
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
    # Named .txt, so that a double-click opens it.
    set(license ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt)
    configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${license} COPYONLY)
    list(APPEND documents ${license})
    set(TARVELO_LICENSE_COMPONENT
"          <Component Id=\"License\" Guid=\"A73FF138-4816-47CD-8F55-852915F0FAA5\" Win64=\"yes\">
            <File Id=\"LicenseFile\" Name=\"LICENSE.txt\" Source=\"LICENSE.txt\"
                  KeyPath=\"yes\"/>
          </Component>")
    set(TARVELO_LICENSE_COMPONENT_REF "      <ComponentRef Id=\"License\"/>")
endif()
set(stage ${CMAKE_CURRENT_BINARY_DIR}/zip)
set(folder ${stage}/${package_name})
# wixl takes a source's path only relative to the folder it runs in.
file(RELATIVE_PATH TARVELO_MSI_ICON ${folder} ${TARVELO_ICON})
set(wxs ${CMAKE_CURRENT_BINARY_DIR}/tarvelo.wxs)
configure_file(windows.wxs.in ${wxs} @ONLY)

# What wixl 0.101 does not write, set with msibuild afterwards: the program's version and
# language in the File table, which let a repair or an upgrade tell an older program from a
# newer one, and ARPINSTALLLOCATION, the folder Add/Remove Programs shows (wixl drops the
# custom action's type and place in the sequence), set once the folders are resolved; and the
# install folder of an earlier install, found by AppSearch, set as INSTALLDIR before the folders
# are resolved unless the command line gives one.
set(remembered_folder
    "'UseRememberedInstallDir', 'REMEMBEREDINSTALLDIR AND NOT INSTALLDIR', 990")
set(msi_queries
    -q "UPDATE `File` SET `Version` = '${PROJECT_VERSION}', `Language` = '1033' WHERE `File` = 'TarveloExe'"
    -q "INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('SetInstallLocation', 51, 'ARPINSTALLLOCATION', '[INSTALLDIR]')"
    -q "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('SetInstallLocation', 1001)"
    -q "INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('UseRememberedInstallDir', 51, 'INSTALLDIR', '[REMEMBEREDINSTALLDIR]')"
    -q "INSERT INTO `InstallExecuteSequence` (`Action`, `Condition`, `Sequence`) VALUES (${remembered_folder})"
    -q "INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) VALUES (${remembered_folder})")

# The program and the documents in the folder, and the zip's entries in name order.
set(program ${TARVELO_EXECUTABLE}.exe)
set(shipped ${program})
set(staged_documents "")
foreach(document IN LISTS documents)
    get_filename_component(name ${document} NAME)
    list(APPEND shipped ${name})
    list(APPEND staged_documents ${folder}/${name})
endforeach()
list(SORT shipped)
list(TRANSFORM shipped PREPEND ${package_name}/ OUTPUT_VARIABLE zip_entries)
# Both are made from one folder holding the files as they are shipped; wixl takes the installer's
# sources from the folder it runs in. Two builds of one commit give the same bytes: the files
# have fixed modes and the source's date (the zip's entries and the MSI's cabinet carry them, in
# UTC), the zip lists them in a fixed order without the owner and access times, wixl's clock
# stands still at the source's date (the MSI's creation and save dates), and the MSI's package
# code is made from its contents.
add_custom_command(OUTPUT ${TARVELO_ZIP} ${TARVELO_MSI}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${TARVELO_ZIP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tarvelo> ${documents} ${folder}
    COMMAND chmod 0755 ${folder} ${folder}/${program}
    COMMAND chmod 0644 ${staged_documents}
    COMMAND touch --date=@${TARVELO_SOURCE_DATE_EPOCH} ${folder}/${program} ${staged_documents}
        ${folder}
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E env TZ=UTC
        ${TARVELO_ZIP_TOOL} -q -X ${TARVELO_ZIP} ${package_name}/ ${zip_entries}
    COMMAND ${CMAKE_COMMAND} -E chdir ${folder} ${CMAKE_COMMAND} -E env TZ=UTC
        ${TARVELO_FAKETIME} -f ${TARVELO_SOURCE_DATE}
        ${TARVELO_WIXL} --arch x64 --output ${TARVELO_MSI} ${wxs}
    COMMAND ${TARVELO_MSIBUILD} ${TARVELO_MSI} ${msi_queries}
    COMMAND ${CMAKE_COMMAND} -DMSIBUILD=${TARVELO_MSIBUILD} -DMSI=${TARVELO_MSI} -DFOLDER=${folder}
        -P ${CMAKE_CURRENT_SOURCE_DIR}/msi_size.cmake
    COMMAND ${CMAKE_COMMAND} -DMSI=${TARVELO_MSI} -DMSIINFO=${TARVELO_MSIINFO}
        -DMSIBUILD=${TARVELO_MSIBUILD} -DNAMESPACE=${TARVELO_UPGRADE_CODE}
        -P ${CMAKE_CURRENT_SOURCE_DIR}/msi_package_code.cmake
    DEPENDS tarvelo ${wxs} ${documents} ${TARVELO_ICON} msi_size.cmake
        ${CMAKE_CURRENT_SOURCE_DIR}/msi_package_code.cmake
    COMMENT "Packing ${package_name}.zip and .msi"
    VERBATIM)
add_custom_target(package-windows ALL DEPENDS ${TARVELO_ZIP} ${TARVELO_MSI})

# For the packages' tests.
set(TARVELO_ZIP ${TARVELO_ZIP} PARENT_SCOPE)
set(TARVELO_MSI ${TARVELO_MSI} PARENT_SCOPE)
set(TARVELO_UPGRADE_CODE ${TARVELO_UPGRADE_CODE} PARENT_SCOPE)
set(TARVELO_DEVELOPERS "${TARVELO_DEVELOPERS}" PARENT_SCOPE)
set(TARVELO_COPYRIGHT "${TARVELO_COPYRIGHT}" PARENT_SCOPE)
