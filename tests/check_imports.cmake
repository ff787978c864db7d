# Fails when the Windows program imports any DLL but Windows' own: the kernel
# and the C runtime. Run as: cmake -DOBJDUMP=... -DPROGRAM=... -P check_imports.cmake
execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}" OUTPUT_VARIABLE headers
    COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
if(NOT imports)
    message(FATAL_ERROR "${PROGRAM} shows no import table")
endif()
foreach(import IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${import}")
    string(TOLOWER "${dll}" dll)
    if(NOT dll MATCHES "^(kernel32|msvcrt|ucrtbase|api-ms-win-crt-[a-z0-9-]+)\\.dll$")
        message(FATAL_ERROR "${PROGRAM} needs ${dll}, which Windows does not have")
    endif()
    message(STATUS "imports ${dll}")
endforeach()
