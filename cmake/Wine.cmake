# Runs the cross-built Windows programs under Wine (through wine-run.sh), in a
# prefix of the build's own, made once before any test starts; quiet but for
# Wine's own errors (other than those of windows, which have no display to
# show on).
# Ubuntu 26.04's Wine names its program wine64-stable alone (its wine-stable
# looks for a wine64 that it lacks), and keeps its server in the
# multiarch folder.
find_program(RPS_WINE NAMES wine wine64 wine64-stable REQUIRED)
find_program(RPS_WINESERVER NAMES wineserver wineserver64
    PATHS /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine REQUIRED)

set(RPS_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(RPS_WINE_ENVIRONMENT
    ${CMAKE_COMMAND} -E env
    WINEPREFIX=${RPS_WINE_PREFIX}
    WINEARCH=win64
    DISPLAY=)
set(wine_run sh ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${RPS_WINE})
set(CMAKE_CROSSCOMPILING_EMULATOR ${RPS_WINE_ENVIRONMENT} WINEDEBUG=-all,err+all,err-systray,err-winediag ${wine_run})
set(RPS_WINE_SERVER ${RPS_WINE_ENVIRONMENT} WINEDEBUG=-all ${RPS_WINESERVER})

# A list cannot pass through -D as it is. Making the prefix starts Wine's
# desktop services, whose complaints about the missing display are no news.
string(REPLACE ";" "|" emulator "${RPS_WINE_ENVIRONMENT};WINEDEBUG=-all;${wine_run}")
string(REPLACE ";" "|" server "${RPS_WINE_SERVER}")
add_custom_command(OUTPUT ${RPS_WINE_PREFIX}/system.reg
    COMMAND ${CMAKE_COMMAND} -DEMULATOR=${emulator} -DSERVER=${server}
        -DPREFIX=${RPS_WINE_PREFIX} -P ${CMAKE_CURRENT_LIST_DIR}/WinePrefix.cmake
    COMMENT "Making the Wine prefix for the tests"
    VERBATIM)
add_custom_target(wine_prefix DEPENDS ${RPS_WINE_PREFIX}/system.reg)
