# Read by cpack for each generator it runs.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_RPS_BINDIR STREQUAL "games")
    message(FATAL_ERROR
        "A Debian package puts games into /usr/games: configure this build with "
        "-DCMAKE_INSTALL_BINDIR=games (the package preset does), then run cpack again.")
endif()
