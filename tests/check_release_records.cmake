# The release's version and date agree in every paper that names them: the
# build's own version, CHANGELOG.md, debian/changelog and the RPM spec; and
# the scripts' helper reads the build's version.
# Run as: cmake -DSOURCE_DIR=... -DVERSION=... -DDATE=YYYY-MM-DD [-DSHELL=sh]
#     -P check_release_records.cmake

set(failures "")
macro(expect what found)
    if(NOT "${found}" STREQUAL "${what}")
        string(APPEND failures "\n  ${ARGN}: \"${found}\", not \"${what}\"")
    endif()
endmacro()

if(SHELL)
    execute_process(COMMAND ${SHELL} "${SOURCE_DIR}/scripts/version" OUTPUT_VARIABLE version
        OUTPUT_STRIP_TRAILING_WHITESPACE TIMEOUT 10)
    expect("${VERSION}" "${version}" "scripts/version")
endif()

# The newest release of each changelog is its first entry.
file(STRINGS "${SOURCE_DIR}/CHANGELOG.md" heading REGEX "^## \\[[0-9]" LIMIT_COUNT 1)
string(REGEX REPLACE "^## \\[([^]]*)\\] - (.*)$" "\\1;\\2" heading "${heading}")
list(GET heading 0 version)
list(GET heading 1 date)
expect("${VERSION}" "${version}" "CHANGELOG.md's newest version")
expect("${DATE}" "${date}" "CHANGELOG.md's newest date")

# The release's day, as the changelogs write it.
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${DATE}")
set(year ${CMAKE_MATCH_1})
math(EXPR month_index "${CMAKE_MATCH_2} - 1")
list(GET months ${month_index} month)
math(EXPR day_of_month "${CMAKE_MATCH_3}")
set(release_day "${year} ${month} ${day_of_month}")

# The Debian package's version is the release's, with its own revision;
# debian/ is in a checkout, not in the release tarball.
if(EXISTS "${SOURCE_DIR}/debian/changelog")
    file(STRINGS "${SOURCE_DIR}/debian/changelog" entry REGEX "^rps \\(" LIMIT_COUNT 1)
    string(REGEX REPLACE "^rps \\(([^)]*)-[^-)]+\\).*$" "\\1" version "${entry}")
    expect("${VERSION}" "${version}" "debian/changelog's newest upstream version")
    file(STRINGS "${SOURCE_DIR}/debian/changelog" trailer REGEX "^ -- " LIMIT_COUNT 1)
    string(REGEX REPLACE "^.*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) .*$"
        "\\3 \\2 \\1" day "${trailer}")
    expect("${release_day}" "${day}" "debian/changelog's newest date")
endif()

file(STRINGS "${SOURCE_DIR}/rps.spec" tag REGEX "^Version:")
string(REGEX REPLACE "^Version:[ \t]+" "" version "${tag}")
expect("${VERSION}" "${version}" "rps.spec's Version")
file(STRINGS "${SOURCE_DIR}/rps.spec" entry REGEX "^\\* " LIMIT_COUNT 1)
string(REGEX REPLACE "^\\* [A-Z][a-z][a-z] ([A-Z][a-z][a-z]) ([0-9]+) ([0-9]+) .* - ([^-]+)-[^-]+$"
    "\\3 \\1 \\2;\\4" entry "${entry}")
list(GET entry 0 day)
list(GET entry 1 version)
expect("${VERSION}" "${version}" "rps.spec's newest changelog version")
expect("${release_day}" "${day}" "rps.spec's newest changelog date")

if(failures)
    message(FATAL_ERROR "The release records disagree with version ${VERSION} of ${DATE}:${failures}")
endif()
