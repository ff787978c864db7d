# Cross-compiles for 64-bit ARM Linux (the Raspberry Pi's 64-bit OS among
# others) with Debian's g++-aarch64-linux-gnu, and runs what it builds under
# qemu-user, named here so that nothing rests on a binfmt_misc registration.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(RPS_CROSS_TRIPLE aarch64-linux-gnu)
find_program(CMAKE_C_COMPILER NAMES ${RPS_CROSS_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${RPS_CROSS_TRIPLE}-g++ REQUIRED)
# Only the tests need it.
find_program(RPS_QEMU NAMES qemu-aarch64 qemu-aarch64-static)
if(RPS_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${RPS_QEMU} -L /usr/${RPS_CROSS_TRIPLE})
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${RPS_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
