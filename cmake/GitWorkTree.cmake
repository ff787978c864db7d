# rps_git_work_tree(DIR OUT): OUT is true when DIR is the top of a git work
# tree of its own, and then sets GIT_EXECUTABLE for the caller too. An
# extract of a release inside another work tree is not one: it must not take
# that tree's history or files for its own.
function(rps_git_work_tree dir out)
    set(${out} FALSE PARENT_SCOPE)
    find_package(Git QUIET)
    if(NOT GIT_FOUND)
        return()
    endif()
    set(GIT_EXECUTABLE "${GIT_EXECUTABLE}" PARENT_SCOPE)
    execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --show-toplevel
        WORKING_DIRECTORY "${dir}" OUTPUT_VARIABLE top
        OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
    if(failed)
        return()
    endif()
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${dir}" dir)
    if(top STREQUAL dir)
        set(${out} TRUE PARENT_SCOPE)
    endif()
endfunction()
