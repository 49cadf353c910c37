# Every C++ file of the project as the checked-in .clang-format lays it out, checked from
# CTest (label format):
#   cmake -DSOURCE_DIR=<project> -DCLANG_FORMAT=<program> -P checkformat.cmake
# Fails naming each file that differs; `clang-format -i FILE` formats it.
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.h"
     "${SOURCE_DIR}/tests/*.cpp" "${SOURCE_DIR}/tests/*.h"
     "${SOURCE_DIR}/bench/*.cpp" "${SOURCE_DIR}/bench/*.h"
     "${SOURCE_DIR}/resources/*.cpp")
list(SORT files)
# One run of clang-format over every file: it names each file that differs in a warning
# "FILE:LINE:COLUMN: error: code should be clang-formatted".
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror ${files}
                WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE report)
set(unformatted "")
if(NOT result EQUAL 0)
  string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: (error|warning):" places "${report}")
  foreach(place IN LISTS places)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: (error|warning):$" "" file "${place}")
    list(APPEND unformatted "${file}")
  endforeach()
  list(REMOVE_DUPLICATES unformatted)
  if(NOT unformatted)
    message(FATAL_ERROR "clang-format failed:\n${report}")
  endif()
endif()
list(LENGTH files checked)
if(unformatted)
  list(JOIN unformatted "\n  " names)
  message(FATAL_ERROR "Not laid out as .clang-format says (run clang-format -i on them):\n  ${names}")
endif()
message(STATUS "${checked} files laid out as .clang-format says")
