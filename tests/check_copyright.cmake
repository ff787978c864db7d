# debian/copyright carries LICENSE's copyright line and licence text, the
# text indented and its empty lines as " ." the way the format wants.
# Run as: cmake -DSOURCE_DIR=... -P check_copyright.cmake
file(READ "${SOURCE_DIR}/LICENSE" license)
if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*)$")
    message(FATAL_ERROR "LICENSE holds no copyright line followed by the licence's text")
endif()
set(holder "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" text)
string(REPLACE "\n\n" "\n.\n" text "${text}")
string(REPLACE "\n" "\n " text " ${text}")

file(READ "${SOURCE_DIR}/debian/copyright" copyright)
if(NOT copyright MATCHES "\nCopyright: ${holder}\n")
    message(FATAL_ERROR "debian/copyright does not name \"${holder}\" as LICENSE does")
endif()
string(FIND "${copyright}" "\nLicense: Expat\n${text}\n" at)
if(at EQUAL -1)
    message(FATAL_ERROR "debian/copyright's Expat licence text is not LICENSE's")
endif()
