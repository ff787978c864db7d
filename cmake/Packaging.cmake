# What cpack makes: the Debian package, the RPM package, the Windows zip and
# the source release.
set(CPACK_PACKAGE_NAME rps)
set(CPACK_PACKAGE_VENDOR "rps maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "A match of three rounds of rock paper scissors between the player at the\n"
    "keyboard and the computer, with the running score in small text boxes.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT "${RPS_MAINTAINER}")

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RPS_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# cpack asks dpkg, which answers for the build machine.
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
endif()

# As Fedora's packaging guidelines ask.
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Amusements/Games")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_AUTOREQ ON)
set(CPACK_RPM_CHANGELOG_FILE ${CMAKE_CURRENT_BINARY_DIR}/rpm-changelog)
set(CPACK_RPM_PACKAGE_URL "${RPS_HOMEPAGE}")
# The standard folders belong to the system's filesystem package.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/man /usr/share/man/man6 /usr/share/licenses)
set(CPACK_RPM_USER_FILELIST "%license /usr/share/licenses/rps/LICENSE")
# Builds of one commit agree: the time from SOURCE_DATE_EPOCH, no build host
# of its own, no build-id links beside the program.
string(JOIN "\n" CPACK_RPM_SPEC_MORE_DEFINE
    "%define use_source_date_epoch_as_buildtime 1"
    "%define clamp_mtime_to_source_date_epoch 1"
    "%define _buildhost reproducible"
    "%define packager ${RPS_MAINTAINER}"
    "%define _build_id_links none")

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}-win64")
    # The packages of other systems strip their program at install.
    set(CPACK_STRIP_FILES ON)
endif()

# The source release: the files that git tracks, under one folder.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}")
set(CPACK_SOURCE_INSTALLED_DIRECTORIES "${CMAKE_CURRENT_BINARY_DIR}/source-release;/")

# Read by CPackProjectConfig.cmake when cpack runs.
set(CPACK_RPS_BINDIR "${CMAKE_INSTALL_BINDIR}")
set(CPACK_RPS_PACKAGE_LAYOUT "${RPS_PACKAGE_LAYOUT}")
set(CPACK_RPS_SOURCE_DATE_EPOCH "${RPS_SOURCE_DATE_EPOCH}")
set(CPACK_RPS_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackProjectConfig.cmake)
include(CPack)
