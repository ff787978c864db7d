# The Windows zip: one folder to unzip and play in, the program with its
# documents, named so that Windows opens them and with Windows' line ends.
configure_file(packaging/windows-readme.txt README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(CHANGELOG.md CHANGELOG.txt @ONLY NEWLINE_STYLE CRLF)
install(TARGETS rps RUNTIME DESTINATION .)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt ${CMAKE_CURRENT_BINARY_DIR}/README.txt
    ${CMAKE_CURRENT_BINARY_DIR}/CHANGELOG.txt DESTINATION .)

# Two builds of one commit give the same zip. The program's header holds
# no link time; the linker strips it, as strip would write its own time
# there. CPack's own zip keeps each file's change time, which nothing can
# set, so the zip is made by Info-ZIP's zip from CPack's staging folder:
# its entries in a fixed order, dated at the release at midnight UTC, with
# no extra fields of the machine's.
target_link_options(rps PRIVATE LINKER:--no-insert-timestamp LINKER:--strip-all)
find_program(RPS_ZIP zip)
find_program(RPS_TOUCH touch)
set(RPS_ZIP_NAME "${PROJECT_NAME}-${PROJECT_VERSION}-win64")
file(CONFIGURE OUTPUT windows-zip.cmake @ONLY CONTENT [[
if(NOT EXISTS "@RPS_ZIP@" OR NOT EXISTS "@RPS_TOUCH@")
    message(FATAL_ERROR "The Windows zip needs Info-ZIP's zip and touch: install zip "
        "(scripts/install-deps --dev does) and configure again.")
endif()
set(folder "${CPACK_TEMPORARY_DIRECTORY}/@RPS_ZIP_NAME@")
file(MAKE_DIRECTORY "${folder}")
file(GLOB files RELATIVE "${CPACK_TEMPORARY_DIRECTORY}" "${CPACK_TEMPORARY_DIRECTORY}/*")
list(REMOVE_ITEM files "@RPS_ZIP_NAME@")
foreach(file IN LISTS files)
    file(RENAME "${CPACK_TEMPORARY_DIRECTORY}/${file}" "${folder}/${file}")
endforeach()
file(GLOB_RECURSE entries RELATIVE "${CPACK_TEMPORARY_DIRECTORY}" LIST_DIRECTORIES true
    "${folder}/*")
list(SORT entries)
execute_process(COMMAND "@RPS_TOUCH@" -d "@RPS_RELEASE_DATE@ 00:00:00 UTC" "${folder}" ${entries}
    WORKING_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}" COMMAND_ERROR_IS_FATAL ANY)
set(zip "${CPACK_TOPLEVEL_DIRECTORY}/@RPS_ZIP_NAME@.zip")
file(REMOVE "${zip}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC "@RPS_ZIP@" -q -X -D -9 "${zip}" ${entries}
    WORKING_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}" COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_EXTERNAL_BUILT_PACKAGES "${zip}")
]])

set(CPACK_PACKAGE_NAME rps)
set(CPACK_PACKAGE_VENDOR "The rps authors")
set(CPACK_GENERATOR External)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_BINARY_DIR}/windows-zip.cmake)
set(CPACK_PACKAGE_FILE_NAME ${RPS_ZIP_NAME})
include(CPack)
