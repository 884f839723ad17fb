# Fails naming every tracked C++ file under src/, tests/ and benchmarks/ that clang-format would change.
#   cmake -DCLANG_FORMAT=<program> -DGIT=<program> -DSOURCE_DIR=<checkout> -P CheckFormat.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format not found (scripts/install-deps installs it); reconfigure once it is there")
endif()
if(NOT GIT)
  message(FATAL_ERROR "git not found; the check formats the files git tracks")
endif()

execute_process(COMMAND "${GIT}" ls-files -- src tests benchmarks
  WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE tracked OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE git_result)
if(NOT git_result EQUAL 0)
  message(FATAL_ERROR "git ls-files failed in ${SOURCE_DIR}")
endif()
string(REPLACE "\n" ";" tracked "${tracked}")
list(FILTER tracked INCLUDE REGEX "\\.(cpp|hpp)$")
if(NOT tracked)
  message(FATAL_ERROR "no tracked .cpp or .hpp files under src/, tests/ or benchmarks/")
endif()

execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror ${tracked}
  WORKING_DIRECTORY "${SOURCE_DIR}" ERROR_VARIABLE diagnostics RESULT_VARIABLE format_result)
if(format_result EQUAL 0)
  list(LENGTH tracked count)
  message(STATUS "${count} files formatted")
  return()
endif()

# Each change is reported as "<file>:<line>:<column>: error: ..."; name each file once.
string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: error:" located "${diagnostics}")
set(unformatted)
foreach(entry IN LISTS located)
  string(REGEX REPLACE ":[0-9]+:[0-9]+: error:$" "" file "${entry}")
  list(APPEND unformatted "${file}")
endforeach()
list(REMOVE_DUPLICATES unformatted)
if(NOT unformatted)
  message(FATAL_ERROR "clang-format failed:\n${diagnostics}")
endif()
list(JOIN unformatted "\n  " text)
message(FATAL_ERROR "Not clang-formatted (run clang-format -i on them):\n  ${text}")
