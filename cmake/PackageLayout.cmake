# What a Debian package holds beside the program: the copyright file in
# Debian's machine-readable format, the changelog of a native package, and
# the manual page compressed, each as Debian policy asks.
find_program(RPS_GZIP gzip REQUIRED)

# The licence's text comes from LICENSE, indented as the format wants it.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" license)
if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*)$")
    message(FATAL_ERROR "LICENSE holds no copyright line followed by the licence's text")
endif()
set(RPS_COPYRIGHT "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" license_text)
string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " RPS_LICENSE_TEXT " ${license_text}")
configure_file(packaging/copyright.in copyright @ONLY)
configure_file(packaging/changelog.in changelog @ONLY)

# gzip -9n: smallest, and with no name or time in it, so that builds agree.
set(compressed)
foreach(file changelog rps.6)
    add_custom_command(OUTPUT ${file}.gz
        COMMAND "${RPS_GZIP}" -9n -c ${file} > ${file}.gz
        DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${file}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        VERBATIM)
    list(APPEND compressed ${CMAKE_CURRENT_BINARY_DIR}/${file}.gz)
endforeach()
add_custom_target(debian_docs ALL DEPENDS ${compressed})

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/rps.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Stripped as Debian's dh_strip does, with the compiler's notes too.
find_program(RPS_STRIP NAMES "${CMAKE_STRIP}" strip REQUIRED)
install(CODE "
    execute_process(COMMAND \"${RPS_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/rps\"
        COMMAND_ERROR_IS_FATAL ANY)")
