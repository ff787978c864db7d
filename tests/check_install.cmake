# Installs the build tree into a fresh staging prefix and checks what lands there.
# Run as: cmake -DBUILD_DIR=... -DSTAGE=... -DBINDIR=... -DMANDIR=... -DWINDOWS=ON|OFF
#     [-DEMULATOR=...] -P check_install.cmake

file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${STAGE}"
    RESULT_VARIABLE failed OUTPUT_QUIET TIMEOUT 20)
if(failed)
    message(FATAL_ERROR "cmake --install failed: ${failed}")
endif()

file(GLOB_RECURSE installed RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT installed)
set(program "${BINDIR}/rps")
if(WINDOWS)
    set(expected rps.exe LICENSE.txt README.txt CHANGELOG.txt)
    set(program rps.exe)
else()
    set(expected "${BINDIR}/rps" "${MANDIR}/man6/rps.6")
endif()
list(SORT expected)
if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "installed: ${installed}\nexpected: ${expected}")
endif()
# The installed program runs: on empty input it stops at the first prompt,
# and what it prints reaches here past any emulator.
# (execute_process gives Windows' line ends as "\n".)
file(WRITE "${STAGE}-empty-input" "")
execute_process(COMMAND ${EMULATOR} "${STAGE}/${program}" INPUT_FILE "${STAGE}-empty-input"
    RESULT_VARIABLE status OUTPUT_VARIABLE shown ERROR_VARIABLE message TIMEOUT 20)
set(first_prompt "\tWelcome to the Rock Paper Scissors\n\t----------------------------------\n\n"
    "Press 1 for Rock, Press 2 for Paper, Press 3 for Scissors\n\n\tPlayer's turn: \n")
string(CONCAT first_prompt ${first_prompt})
if(NOT status EQUAL 1 OR NOT message STREQUAL "rps: input ended before the match was over\n"
    OR NOT shown STREQUAL first_prompt)
    message(FATAL_ERROR "installed rps: status ${status}, printed:\n${shown}\nand said: ${message}")
endif()
if(WINDOWS)
    # The documents open in Notepad as they were written: every line ends in CR LF.
    # Read as hex, byte by byte, as a text read drops the CRs.
    set(not_cr "([1-9a-f][0-9a-f]|0[0-9a-ce-f])")
    set(not_lf "([1-9a-f][0-9a-f]|0[0-9b-f])")
    foreach(paper README.txt LICENSE.txt CHANGELOG.txt)
        file(READ "${STAGE}/${paper}" text HEX)
        if(NOT text MATCHES "^(..)*0d0a" OR text MATCHES "^0a" OR
            text MATCHES "^(..)*${not_cr}0a" OR text MATCHES "^(..)*0d(${not_lf}|$)")
            message(FATAL_ERROR "${paper} has a line end that is not CR LF")
        endif()
    endforeach()
endif()
