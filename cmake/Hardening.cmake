# The hardening that Debian builds its packages with (dpkg-buildflags with
# hardening=+all), for every target, where the compiler and linker take it.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(flags -fstack-protector-strong -fstack-clash-protection -fcf-protection
    -Wformat -Werror=format-security)
foreach(flag IN LISTS flags)
    string(MAKE_C_IDENTIFIER "rps_cxx_has${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
        add_compile_options(${flag})
    endif()
endforeach()

# The fortified C library calls need optimisation. Some compilers define the
# macro already, at another level: ours holds.
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")

check_linker_flag(CXX "LINKER:-z,relro,-z,now" rps_linker_has_relro_now)
if(rps_linker_has_relro_now)
    add_link_options("LINKER:-z,relro,-z,now")
endif()
