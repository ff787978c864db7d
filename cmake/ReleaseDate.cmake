# The release's date, and the time that builds stamp into what they make.
#
# RPS_RELEASE_DATE (YYYY-MM-DD) is set beside the project's version. From it:
#   RPS_RELEASE_DATE_RFC2822  the date as a Debian changelog writes it
#   RPS_SOURCE_DATE_EPOCH     SOURCE_DATE_EPOCH from the environment when set;
#                             else the time of the last commit, when the source
#                             is a git work tree; else the release date's midnight

# Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
function(rps_days_from_civil date out)
    if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
        message(FATAL_ERROR "A date must read YYYY-MM-DD, not \"${date}\"")
    endif()
    # Leading zeros would be read as octal.
    math(EXPR y "1${CMAKE_MATCH_1} - 10000")
    math(EXPR m "1${CMAKE_MATCH_2} - 100")
    math(EXPR d "1${CMAKE_MATCH_3} - 100")
    if(m LESS_EQUAL 2)
        math(EXPR y "${y} - 1")
        math(EXPR shifted "${m} + 9")
    else()
        math(EXPR shifted "${m} - 3")
    endif()
    math(EXPR era "${y} / 400")
    math(EXPR yoe "${y} - ${era} * 400")
    math(EXPR doy "(153 * ${shifted} + 2) / 5 + ${d} - 1")
    math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
    math(EXPR days "${era} * 146097 + ${doe} - 719468")
    set(${out} ${days} PARENT_SCOPE)
endfunction()

rps_days_from_civil("${RPS_RELEASE_DATE}" release_days)
math(EXPR release_epoch "${release_days} * 86400")

# string(TIMESTAMP) formats the time that SOURCE_DATE_EPOCH holds.
set(given_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${release_epoch})
string(TIMESTAMP RPS_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(given_epoch STREQUAL "")
    unset(ENV{SOURCE_DATE_EPOCH})
else()
    set(ENV{SOURCE_DATE_EPOCH} "${given_epoch}")
endif()

if(NOT given_epoch STREQUAL "")
    set(RPS_SOURCE_DATE_EPOCH "${given_epoch}")
else()
    set(RPS_SOURCE_DATE_EPOCH ${release_epoch})
    include(${CMAKE_CURRENT_LIST_DIR}/GitWorkTree.cmake)
    rps_git_work_tree("${PROJECT_SOURCE_DIR}" tracked)
    if(tracked)
        execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
            WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
            OUTPUT_VARIABLE committed OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE failed ERROR_QUIET)
        if(NOT failed AND committed MATCHES "^[0-9]+$")
            set(RPS_SOURCE_DATE_EPOCH ${committed})
        endif()
    endif()
endif()
