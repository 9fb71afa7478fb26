# The archive a Windows user unpacks and runs from: the programs (linked statically, so each
# runs alone), the sample's tracked files without its expected table, the licence, the notices
# of the runtime linked into the programs and the Japanese guide as HTML, all in one folder
# kelvora-VERSION, written by make-windows-zip.cmake so that the same tree gives the same bytes.
# Target windows-zip writes kelvora-VERSION-windows-x64.zip into the build folder.

# The MinGW-w64 runtime's licences ask for their notices to go with the programs.
find_file(KELVORA_MINGW_COPYRIGHT copyright PATHS /usr/share/doc/mingw-w64-common NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT KELVORA_MINGW_COPYRIGHT)
  message(WARNING "The MinGW-w64 runtime's notices are not installed (Debian package "
                  "mingw-w64-common): windows-zip cannot be built.")
endif()

find_program(KELVORA_ZIP zip)
find_program(KELVORA_TOUCH touch)
if(NOT KELVORA_ZIP)
  message(WARNING "zip is not installed (Debian package zip): windows-zip cannot be built.")
endif()

# Deferred to the end of the top folder so that it sees every program, whichever file adds it.
function(kelvora_add_windows_zip)
  set(programs kelvora-cli)
  if(TARGET kelvora)
    list(APPEND programs kelvora)
  endif()
  set(program_files)
  foreach(program IN LISTS programs)
    list(APPEND program_files $<TARGET_FILE:${program}>)
  endforeach()
  # One argument for the whole list: a plain ";" would split it into several.
  string(JOIN "$<SEMICOLON>" program_files ${program_files})
  set(zip ${PROJECT_BINARY_DIR}/kelvora-${PROJECT_VERSION}-windows-x64.zip)
  # Always run: the sample's files are taken from the tree as it is when the archive is made.
  add_custom_target(windows-zip
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DSTAGE=${PROJECT_BINARY_DIR}/windows-zip
            -DNAME=kelvora-${PROJECT_VERSION} -DZIP=${zip} -DPROGRAMS=${program_files}
            -DSTRIP=${CMAKE_STRIP} -DMINGW_COPYRIGHT=${KELVORA_MINGW_COPYRIGHT}
            -DZIP_PROGRAM=${KELVORA_ZIP} -DTOUCH_PROGRAM=${KELVORA_TOUCH}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/make-windows-zip.cmake
    DEPENDS ${programs}
    COMMENT "Writing ${zip}"
    VERBATIM)
endfunction()
cmake_language(DEFER CALL kelvora_add_windows_zip)
