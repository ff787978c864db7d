# Cross-compiles for 32-bit ARM Linux with hardware floating point (Debian's
# armhf: ARMv7 and later, the 32-bit Raspberry Pi OS among others) with
# Debian's g++-arm-linux-gnueabihf, and runs what it builds under qemu-user,
# named here so that nothing rests on a binfmt_misc registration.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(RPS_CROSS_TRIPLE arm-linux-gnueabihf)
find_program(CMAKE_C_COMPILER NAMES ${RPS_CROSS_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${RPS_CROSS_TRIPLE}-g++ REQUIRED)
# Only the tests need it.
find_program(RPS_QEMU NAMES qemu-arm qemu-arm-static)
if(RPS_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${RPS_QEMU} -L /usr/${RPS_CROSS_TRIPLE})
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${RPS_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
