# Cross-compiles for Linux on another architecture, the row of
# .ci/architectures that RPS_CROSS_ARCH names (the linux-ARCH presets give
# it), with Debian's g++-TRIPLET, and runs what it builds under the row's
# qemu-user, named here so that nothing rests on a binfmt_misc registration.
set(CMAKE_SYSTEM_NAME Linux)
# The try_compile projects read this file too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RPS_CROSS_ARCH)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../.ci/architectures row REGEX "^${RPS_CROSS_ARCH} ")
if(NOT RPS_CROSS_ARCH OR NOT row)
    message(FATAL_ERROR "No architecture \"${RPS_CROSS_ARCH}\" in .ci/architectures")
endif()
# Its columns: arch, triplet, then qemu-user's program.
string(REGEX REPLACE " +" ";" row "${row}")
list(GET row 1 RPS_CROSS_TRIPLE)
list(GET row 2 qemu_user)
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR ${RPS_CROSS_TRIPLE})

find_program(CMAKE_C_COMPILER NAMES ${RPS_CROSS_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${RPS_CROSS_TRIPLE}-g++ REQUIRED)
# Only the tests need it.
find_program(RPS_QEMU NAMES ${qemu_user} ${qemu_user}-static)
if(RPS_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${RPS_QEMU} -L /usr/${RPS_CROSS_TRIPLE})
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${RPS_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
