# The archive a Windows user unpacks and runs from: the programs (linked statically, so each
# runs alone), the sample without its expected table, the licence, the notices of the runtime
# linked into the programs and the Japanese guide as HTML, all in one folder kelvora-VERSION.
# Target windows-zip writes kelvora-VERSION-windows-x64.zip into the build folder.

# The MinGW-w64 runtime's licences ask for their notices to go with the programs.
find_file(KELVORA_MINGW_COPYRIGHT copyright PATHS /usr/share/doc/mingw-w64-common NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT KELVORA_MINGW_COPYRIGHT)
  message(WARNING "The MinGW-w64 runtime's notices are not installed (Debian package "
                  "mingw-w64-common): windows-zip cannot be built.")
endif()

# Deferred to the end of the top folder so that it sees every program, whichever file adds it.
function(kelvora_add_windows_zip)
  set(name kelvora-${PROJECT_VERSION})
  set(stage ${PROJECT_BINARY_DIR}/windows-zip)
  set(zip ${PROJECT_BINARY_DIR}/kelvora-${PROJECT_VERSION}-windows-x64.zip)
  set(programs kelvora-cli)
  if(TARGET kelvora)
    list(APPEND programs kelvora)
  endif()
  set(copy_programs)
  foreach(program IN LISTS programs)
    set(copy ${stage}/${name}/$<TARGET_FILE_NAME:${program}>)
    list(APPEND copy_programs COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${program}> ${copy})
    if(CMAKE_STRIP)
      # The symbols are for debugging the build; a user's copy is less than half the size.
      list(APPEND copy_programs COMMAND ${CMAKE_STRIP} --strip-unneeded ${copy})
    endif()
  endforeach()
  add_custom_target(windows-zip
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${zip}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/${name}
    ${copy_programs}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/examples
            ${stage}/${name}/examples
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}/${name}/examples/expected
            ${stage}/${name}/examples/extract/expected
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${stage}/${name}/LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/windows/THIRD-PARTY-NOTICES.txt
            ${stage}/${name}/
    COMMAND ${CMAKE_COMMAND} -E copy ${KELVORA_MINGW_COPYRIGHT}
            ${stage}/${name}/mingw-w64-runtime-copyright.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/ja/guide.html
            ${stage}/${name}/guide-ja.html
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip
            ${name}
    DEPENDS ${programs}
    COMMENT "Writing ${zip}"
    VERBATIM)
endfunction()
cmake_language(DEFER CALL kelvora_add_windows_zip)
