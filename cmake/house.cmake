# The house's arrows. Each folder of src/ is a room, built as one or more libraries; a file may
# include the headers of its own room and of the rooms its target links (directly, and through
# those what they link PUBLIC), never a room above. The target house_arrows, which every build
# runs first, reads the includes of every target's sources and of every room's headers and
# fails the build on one that runs upward (cmake/check_house.cmake). Rooms this build does not
# make (the Win32 window on Linux, the Qt rooms on Windows) are left to the build that does.

set(house_src ${PROJECT_SOURCE_DIR}/src)

# Every target defined under `dir`, its subfolders included.
function(house_targets_in dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    house_targets_in(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The absolute paths of a target's sources.
function(house_sources target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(paths)
  if(sources)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
      list(APPEND paths ${path})
    endforeach()
  endif()
  set(${out} ${paths} PARENT_SCOPE)
endfunction()

# The rooms a target's sources lie in.
function(house_rooms_of target out)
  house_sources(${target} paths)
  set(rooms)
  foreach(path IN LISTS paths)
    cmake_path(IS_PREFIX house_src ${path} NORMALIZE inside)
    if(inside)
      file(RELATIVE_PATH relative ${house_src} ${path})
      string(REGEX REPLACE "/.*" "" room ${relative})
      list(APPEND rooms ${room})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES rooms)
  set(${out} ${rooms} PARENT_SCOPE)
endfunction()

# The targets whose headers `target` may include: what it links, and what those link PUBLIC
# (a $<LINK_ONLY:...> entry is a private dependency of a static library: linked, not included).
function(house_reachable target out)
  get_target_property(pending ${target} LINK_LIBRARIES)
  set(seen)
  while(pending)
    list(POP_FRONT pending dep)
    if(dep MATCHES "\\$<" OR NOT TARGET ${dep} OR dep IN_LIST seen)
      continue()
    endif()
    get_target_property(imported ${dep} IMPORTED)
    if(imported)
      continue()
    endif()
    list(APPEND seen ${dep})
    get_target_property(next ${dep} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND pending ${next})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

house_targets_in(${PROJECT_SOURCE_DIR} house_all_targets)
set(house_plan "# Written by cmake/house.cmake: what each target and room may include.\n")
set(house_built_rooms)
set(house_index 0)
foreach(target IN LISTS house_all_targets)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "UTILITY" OR type STREQUAL "INTERFACE_LIBRARY")
    continue()
  endif()
  house_sources(${target} files)
  house_rooms_of(${target} own)
  list(APPEND house_built_rooms ${own})
  set(allowed ${own})
  house_reachable(${target} reachable)
  foreach(dep IN LISTS reachable)
    house_rooms_of(${dep} rooms)
    list(APPEND allowed ${rooms})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  foreach(room IN LISTS own)
    list(APPEND house_room_allowed_${room} ${allowed})
  endforeach()
  string(APPEND house_plan "list(APPEND house_checks ${house_index})\n"
         "set(house_name_${house_index} \"${target}\")\n"
         "set(house_files_${house_index} \"${files}\")\n"
         "set(house_allowed_${house_index} \"${allowed}\")\n")
  math(EXPR house_index "${house_index} + 1")
endforeach()
list(REMOVE_DUPLICATES house_built_rooms)
# A room's headers, listed in its targets or not, may include what any of its targets may.
foreach(room IN LISTS house_built_rooms)
  list(REMOVE_DUPLICATES house_room_allowed_${room})
  string(APPEND house_plan "list(APPEND house_checks ${house_index})\n"
         "set(house_name_${house_index} \"src/${room}\")\n"
         "set(house_glob_${house_index} \"${house_src}/${room}/*.h\")\n"
         "set(house_allowed_${house_index} \"${house_room_allowed_${room}}\")\n")
  math(EXPR house_index "${house_index} + 1")
endforeach()
string(APPEND house_plan "set(house_built_rooms \"${house_built_rooms}\")\n")
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/house_plan.cmake CONTENT "${house_plan}")

add_custom_target(house_arrows ALL
  COMMAND ${CMAKE_COMMAND} -DHOUSE_PLAN=${PROJECT_BINARY_DIR}/house_plan.cmake
          -P ${CMAKE_CURRENT_LIST_DIR}/check_house.cmake
  COMMENT "Checking that every include runs down the house's arrows"
  VERBATIM)
foreach(target IN LISTS house_all_targets)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "UTILITY" AND NOT type STREQUAL "INTERFACE_LIBRARY")
    add_dependencies(${target} house_arrows)
  endif()
endforeach()

if(KELVORA_BUILD_TESTS)
  # The check itself: a file of the logs room that includes the run's header must be refused.
  add_test(NAME house_arrows_refuse_an_upward_include
    COMMAND ${CMAKE_COMMAND} -DHOUSE_PLAN=${PROJECT_BINARY_DIR}/house_plan.cmake
            -DHOUSE_PROBE=kelvora_logs=${PROJECT_SOURCE_DIR}/tests/house/logs_includes_run.cpp
            -P ${CMAKE_CURRENT_LIST_DIR}/check_house.cmake)
  set_tests_properties(house_arrows_refuse_an_upward_include PROPERTIES
    PASS_REGULAR_EXPRESSION "logs_includes_run\\.cpp includes \"run/run\\.h\"")
endif()
