# The flags of the project's own release build, for every target, where the
# compiler and linker take them: the hardening that Debian builds its
# packages with (dpkg-buildflags with hardening=+all), and no trace of the
# build folder, so that builds in different folders make the same program.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# A flag that needs a partner is checked and given together with it: GCC
# refuses -Werror=format-security without -Wformat.
set(flag_groups -fstack-protector-strong -fstack-clash-protection -fcf-protection
    "-Wformat -Werror=format-security")
foreach(group IN LISTS flag_groups)
    string(MAKE_C_IDENTIFIER "rps_cxx_has ${group}" has_group)
    check_cxx_compiler_flag("${group}" ${has_group})
    if(${has_group})
        separate_arguments(group_flags UNIX_COMMAND "${group}")
        add_compile_options(${group_flags})
    endif()
endforeach()

# The fortified C library calls need optimisation. Some compilers define the
# macro already, at another level: ours holds. Level 3, as Ubuntu 24.04 and
# Debian 13 build with; a C library or compiler without it takes it as 2.
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=3>")

check_linker_flag(CXX "LINKER:-z,relro,-z,now" rps_linker_has_relro_now)
if(rps_linker_has_relro_now)
    add_link_options("LINKER:-z,relro" "LINKER:-z,now")
endif()

check_cxx_compiler_flag("-ffile-prefix-map=a=b" rps_cxx_has_file_prefix_map)
if(rps_cxx_has_file_prefix_map)
    add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=")
endif()
