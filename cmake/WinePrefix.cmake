# Makes the Wine prefix that the tests run in; what Wine says is shown only
# when it fails. Run as: cmake -DEMULATOR=... -DSERVER=... -DPREFIX=... -P WinePrefix.cmake
# with the lists' items parted by "|".
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" server "${SERVER}")
execute_process(COMMAND ${emulator} wineboot --init
    RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT failed)
    execute_process(COMMAND ${server} --wait RESULT_VARIABLE failed)
endif()
if(failed OR NOT EXISTS "${PREFIX}/system.reg")
    message(FATAL_ERROR "wineboot could not make ${PREFIX}: ${failed}\n${said}")
endif()
