# Reads the includes of every file in HOUSE_PLAN (written by house.cmake) and fails when one
# names a room its target may not use. HOUSE_PROBE=TARGET=FILE checks FILE as if it were one
# of TARGET's sources (the test that the check refuses an upward include).
#   cmake -DHOUSE_PLAN=build/dev/house_plan.cmake -P cmake/check_house.cmake
cmake_minimum_required(VERSION 3.25)
include(${HOUSE_PLAN})

set(probe_target "")
if(HOUSE_PROBE MATCHES "^([^=]+)=(.+)$")
  set(probe_target ${CMAKE_MATCH_1})
  set(probe_file ${CMAKE_MATCH_2})
endif()

set(faults 0)
foreach(i IN LISTS house_checks)
  set(files ${house_files_${i}})
  if(house_glob_${i})
    file(GLOB globbed ${house_glob_${i}})
    list(APPEND files ${globbed})
  endif()
  if(house_name_${i} STREQUAL probe_target)
    list(APPEND files ${probe_file})
  endif()
  foreach(file IN LISTS files)
    if(NOT file MATCHES "\\.(h|cpp)$" OR NOT EXISTS ${file})
      continue()
    endif()
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z0-9_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      string(REGEX REPLACE "/.*" "" room "${header}")
      if(room IN_LIST house_built_rooms AND NOT room IN_LIST house_allowed_${i})
        message(SEND_ERROR "${file} includes \"${header}\", but ${house_name_${i}} may use "
                           "only: ${house_allowed_${i}}")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) run against the house's arrows (see README.md, "
                      "\"The source\")")
endif()
