# Installs the build tree into a fresh staging prefix and checks what lands there.
# Run as: cmake -DBUILD_DIR=... -DBUILT=PROGRAM -DSTAGE=... -DBINDIR=... -DMANDIR=... -DDATADIR=...
#     -DWINDOWS=ON|OFF [-DEMULATOR=...] -P check_install.cmake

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
    set(expected "${BINDIR}/rps" "${MANDIR}/man6/rps.6"
        "${DATADIR}/applications/org.example.rps.desktop"
        "${DATADIR}/icons/hicolor/scalable/apps/rps.svg"
        "${DATADIR}/metainfo/org.example.rps.metainfo.xml")
endif()
list(SORT expected)
if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "installed: ${installed}\nexpected: ${expected}")
endif()
# The installed program runs as the built one does: on empty input both
# stop at the first prompt, and what they print reaches here past any
# emulator. (execute_process gives Windows' line ends as "\n".)
file(WRITE "${STAGE}-empty-input" "")
foreach(run IN ITEMS built installed)
    if(run STREQUAL "built")
        set(command "${BUILT}")
    else()
        set(command "${STAGE}/${program}")
    endif()
    execute_process(COMMAND ${EMULATOR} "${command}" INPUT_FILE "${STAGE}-empty-input"
        RESULT_VARIABLE ${run}_status OUTPUT_VARIABLE ${run}_out ERROR_VARIABLE ${run}_err
        TIMEOUT 20)
endforeach()
if(NOT installed_status EQUAL 1 OR installed_err STREQUAL "" OR
    NOT installed_status STREQUAL built_status OR NOT installed_out STREQUAL built_out OR
    NOT installed_err STREQUAL built_err)
    message(FATAL_ERROR "installed rps: status ${installed_status}, printed:\n${installed_out}\n"
        "and said: ${installed_err}\nwhere the built one (status ${built_status}) printed:\n"
        "${built_out}\nand said: ${built_err}")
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
