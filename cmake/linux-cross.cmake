# Cross-compiles for Linux on another architecture, the row of
# .ci/architectures that RPS_CROSS_ARCH names (the linux-cross preset takes
# it from RPS_ARCH), with Debian's g++-TRIPLET, and runs what it builds
# under the row's qemu-user, named here so that nothing rests on a
# binfmt_misc registration.
set(CMAKE_SYSTEM_NAME Linux)
# The try_compile projects read this file too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RPS_CROSS_ARCH)
include(${CMAKE_CURRENT_LIST_DIR}/Table.cmake)
table_read(${CMAKE_CURRENT_LIST_DIR}/../.ci/architectures arch)
if(NOT RPS_CROSS_ARCH OR NOT RPS_CROSS_ARCH IN_LIST arch)
    list(JOIN arch ", " known)
    message(FATAL_ERROR "No architecture \"${RPS_CROSS_ARCH}\" in .ci/architectures: RPS_ARCH names "
        "one of ${known}, as in RPS_ARCH=armhf cmake --workflow --preset linux-cross")
endif()
set(RPS_CROSS_TRIPLE ${arch_${RPS_CROSS_ARCH}_triplet})
set(qemu_user ${arch_${RPS_CROSS_ARCH}_user})
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR ${RPS_CROSS_TRIPLE})

find_program(CMAKE_C_COMPILER NAMES ${RPS_CROSS_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${RPS_CROSS_TRIPLE}-g++ REQUIRED)
# Only the tests need it. The loader of /usr/TRIPLE loads the C library
# beside it, the one the program was linked with: otherwise it would search
# the multiarch folders first, where libc6:ARCH may be of another build, and
# mixed with it the ppc64el loader stops every program at its start.
find_program(RPS_QEMU NAMES ${qemu_user} ${qemu_user}-static)
if(RPS_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${RPS_QEMU} -L /usr/${RPS_CROSS_TRIPLE}
        -E LD_LIBRARY_PATH=/usr/${RPS_CROSS_TRIPLE}/lib)
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${RPS_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
