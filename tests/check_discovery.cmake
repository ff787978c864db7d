# Checks that ctest found every case of a test program: as many as the
# program lists in a file of its own, which reaches the disk past whatever
# carries its output (an emulator's runner among them). A runner that lost
# the output would leave ctest with no case of the program at all, and the
# suite green.
# Run as: cmake -DPROGRAM=... -DTESTS_DIR=... [-DEMULATOR=...] [-DLOSE_ONE=ON]
#     -P check_discovery.cmake

get_filename_component(name "${PROGRAM}" NAME_WE)
file(GLOB discovered_files "${TESTS_DIR}/${name}*_tests.cmake")
list(FILTER discovered_files INCLUDE REGEX "/${name}\\[[0-9]+\\]_tests\\.cmake$")
if(NOT discovered_files)
    message(FATAL_ERROR "ctest has no list of the cases of ${name}")
endif()
set(discovered 0)
foreach(discovered_file IN LISTS discovered_files)
    file(STRINGS "${discovered_file}" cases REGEX "^ *add_test\\(")
    list(LENGTH cases count)
    math(EXPR discovered "${discovered} + ${count}")
endforeach()

# A name relative to the tests' folder: a Windows test program would take a
# Unix path for one inside that folder.
set(list "${name}-listed${LOSE_ONE}.json")
file(REMOVE "${TESTS_DIR}/${list}")
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" --gtest_list_tests "--gtest_output=json:${list}"
    WORKING_DIRECTORY "${TESTS_DIR}" RESULT_VARIABLE status OUTPUT_QUIET TIMEOUT 60)
if(NOT status EQUAL 0 OR NOT EXISTS "${TESTS_DIR}/${list}")
    message(FATAL_ERROR "${name} --gtest_list_tests: status ${status}, and no list written")
endif()
file(READ "${TESTS_DIR}/${list}" listing)
file(REMOVE "${TESTS_DIR}/${list}")
string(JSON listed GET "${listing}" tests)

# Its own check: one case lost on the way, as a runner might lose it.
if(LOSE_ONE)
    math(EXPR discovered "${discovered} - 1")
endif()

if(NOT discovered EQUAL listed OR listed EQUAL 0)
    message(FATAL_ERROR "${name} lists ${listed} cases, but ctest found ${discovered}")
endif()
