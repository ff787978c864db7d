# What a Debian or RPM package holds beside the program, as each
# distribution's policy asks: the manual page compressed, the program
# stripped, and the licence and changelog where each looks for them.
find_program(RPS_GZIP gzip REQUIRED)

configure_file(packaging/changelog.in changelog @ONLY)
set(compressed rps.6)
if(RPS_PACKAGE_LAYOUT STREQUAL "debian")
    # The copyright file in Debian's machine-readable format, its licence's
    # text from LICENSE, indented as the format wants it.
    file(READ "${PROJECT_SOURCE_DIR}/LICENSE" license)
    if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*)$")
        message(FATAL_ERROR "LICENSE holds no copyright line followed by the licence's text")
    endif()
    set(RPS_COPYRIGHT "${CMAKE_MATCH_1}")
    string(STRIP "${CMAKE_MATCH_2}" license_text)
    string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
    string(REPLACE "\n" "\n " RPS_LICENSE_TEXT " ${license_text}")
    configure_file(packaging/copyright.in copyright @ONLY)
    list(APPEND compressed changelog)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
    install(FILES LICENSE DESTINATION ${RPS_LICENSE_DIR})
    # The RPM package's %changelog, from the same entries as Debian's.
    file(READ ${CMAKE_CURRENT_BINARY_DIR}/changelog debian_changelog)
    string(ASCII 31 separator)
    string(REPLACE ";" "${separator}" debian_changelog "${debian_changelog}")
    string(REPLACE "\n" ";" lines "${debian_changelog}")
    set(rpm_changelog "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^${PROJECT_NAME} \\(([^)]+)\\)")
            set(version "${CMAKE_MATCH_1}")
            set(changes "")
        elseif(line MATCHES "^  \\* (.*)$")
            string(APPEND changes "- ${CMAKE_MATCH_1}\n")
        elseif(line MATCHES "^    (.*)$")
            string(APPEND changes "  ${CMAKE_MATCH_1}\n")
        elseif(line MATCHES "^ -- (.+)  ([A-Za-z]+), ([0-9]+) ([A-Za-z]+) ([0-9]+) ")
            if(NOT rpm_changelog STREQUAL "")
                string(APPEND rpm_changelog "\n")
            endif()
            string(APPEND rpm_changelog "* ${CMAKE_MATCH_2} ${CMAKE_MATCH_4} ${CMAKE_MATCH_3} "
                "${CMAKE_MATCH_5} ${CMAKE_MATCH_1} - ${version}-1\n${changes}")
        endif()
    endforeach()
    string(REPLACE "${separator}" ";" rpm_changelog "${rpm_changelog}")
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/rpm-changelog "${rpm_changelog}")
endif()

# gzip -9n: smallest, and with no name or time in it, so that builds agree.
set(compressed_files)
foreach(file IN LISTS compressed)
    add_custom_command(OUTPUT ${file}.gz
        COMMAND "${RPS_GZIP}" -9n -c ${file} > ${file}.gz
        DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${file}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        VERBATIM)
    list(APPEND compressed_files ${CMAKE_CURRENT_BINARY_DIR}/${file}.gz)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${compressed_files})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/rps.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The one strip, as Debian's dh_strip does it, with the compiler's notes too.
find_program(RPS_STRIP NAMES "${CMAKE_STRIP}" strip REQUIRED)
install(CODE "
    execute_process(COMMAND \"${RPS_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/rps\"
        COMMAND_ERROR_IS_FATAL ANY)")
