# Read by cpack for each generator it runs, with the CPACK_RPS_* values that
# the build was configured with.

# Every package stamps its files with one time, so that builds of one commit agree.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_RPS_SOURCE_DATE_EPOCH}")
endif()

if(CPACK_INSTALLED_DIRECTORIES)
    # The source release holds exactly the files that git tracks. Outside a
    # work tree of its own (an extract of a release), it holds what is there
    # but the build folders.
    set(source "${CPACK_RPS_SOURCE_DIR}")
    list(GET CPACK_INSTALLED_DIRECTORIES 0 stage)
    file(REMOVE_RECURSE "${stage}")
    include("${source}/cmake/GitWorkTree.cmake")
    rps_git_work_tree("${source}" tracked)
    if(tracked)
        # One name a line, unquoted; no tracked name holds a line feed or a semicolon.
        execute_process(COMMAND "${GIT_EXECUTABLE}" -c core.quotePath=false ls-files
            WORKING_DIRECTORY "${source}" OUTPUT_VARIABLE listing
            OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        string(REPLACE "\n" ";" files "${listing}")
    else()
        file(GLOB_RECURSE files RELATIVE "${source}" "${source}/*")
        list(FILTER files EXCLUDE REGEX "^(build|\\.git)/")
    endif()
    foreach(file IN LISTS files)
        get_filename_component(folder "${file}" DIRECTORY)
        file(COPY "${source}/${file}" DESTINATION "${stage}/${folder}")
    endforeach()
endif()

if(CPACK_GENERATOR STREQUAL "DEB")
    if(NOT CPACK_RPS_BINDIR STREQUAL "games" OR NOT CPACK_RPS_PACKAGE_LAYOUT STREQUAL "debian")
        message(FATAL_ERROR
            "A Debian package puts games into /usr/games and holds its copyright and "
            "changelog: configure this build with -DCMAKE_INSTALL_BINDIR=games "
            "-DRPS_PACKAGE_LAYOUT=debian (the package preset does), then run cpack again.")
    endif()
    # Without it cpack would write a package that depends on nothing.
    find_program(RPS_DPKG_SHLIBDEPS dpkg-shlibdeps)
    if(NOT RPS_DPKG_SHLIBDEPS)
        message(FATAL_ERROR
            "dpkg-shlibdeps is missing, and without it the package would declare no "
            "dependencies: install Debian's dpkg-dev (scripts/install-deps --dev does), "
            "then run cpack again.")
    endif()
elseif(CPACK_GENERATOR STREQUAL "RPM")
    if(NOT CPACK_RPS_BINDIR STREQUAL "bin" OR NOT CPACK_RPS_PACKAGE_LAYOUT STREQUAL "rpm")
        message(FATAL_ERROR
            "An RPM package puts games into /usr/bin and holds its licence file: configure "
            "this build with -DCMAKE_INSTALL_BINDIR=bin -DRPS_PACKAGE_LAYOUT=rpm (the rpm "
            "preset does), then run cpack again.")
    endif()
    find_program(RPS_RPMBUILD rpmbuild)
    if(NOT RPS_RPMBUILD)
        message(FATAL_ERROR
            "rpmbuild is missing: install rpm (scripts/install-deps --dev does), then run "
            "cpack again.")
    endif()
endif()
