# The Windows zip: one folder to unzip and play in, the program with its
# papers, named so that Windows opens them and with Windows' line ends.
configure_file(packaging/windows-readme.txt README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(CHANGELOG.md CHANGELOG.txt @ONLY NEWLINE_STYLE CRLF)
install(TARGETS rps RUNTIME DESTINATION .)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt ${CMAKE_CURRENT_BINARY_DIR}/README.txt
    ${CMAKE_CURRENT_BINARY_DIR}/CHANGELOG.txt DESTINATION .)

set(CPACK_PACKAGE_NAME rps)
set(CPACK_PACKAGE_VENDOR "The rps authors")
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}-win64")
set(CPACK_STRIP_FILES ON)
include(CPack)
