# The archive a Windows user unpacks and runs from: the programs (linked statically, so each
# runs alone), the sample without its expected table, the licence and the Japanese guide as
# HTML, all in one folder kelvora-VERSION. Target windows-zip writes
# kelvora-VERSION-windows-x64.zip into the build folder.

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
    list(APPEND copy_programs COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${program}>
         ${stage}/${name}/)
  endforeach()
  add_custom_target(windows-zip
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${zip}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/${name}
    ${copy_programs}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/examples
            ${stage}/${name}/examples
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}/${name}/examples/expected
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${stage}/${name}/LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/ja/guide.html
            ${stage}/${name}/guide-ja.html
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip
            ${name}
    DEPENDS ${programs}
    COMMENT "Writing ${zip}"
    VERBATIM)
endfunction()
cmake_language(DEFER CALL kelvora_add_windows_zip)
