# The files of the source tree that go into the packages, and the time stamp they carry. Included
# by the install rules and by make-windows-zip.cmake, which run while a package is made, so each
# package takes the tree as it is then, not as it was when CMake configured.
#
# In a git checkout only the files git tracks count: a table, a chart or any other file left in
# a folder (by running the sample there, say) stays out. A tree without git (an unpacked source
# archive) holds only what was packed, so there every file in the folder counts.

# Sets <result> to the files under <folder> of the tree at <source> (relative to <folder>,
# sorted), leaving out every expected/ folder: the tests' expected outputs are not for users.
function(kelvora_tree_files source folder result)
  if(EXISTS ${source}/.git)
    find_program(KELVORA_GIT git)
    if(NOT KELVORA_GIT)
      message(FATAL_ERROR "${source} is a git checkout, but git is not installed: it tells which "
                          "files of ${folder}/ belong in the packages.")
    endif()
    execute_process(
      COMMAND ${KELVORA_GIT} -c core.quotePath=false ls-files --cached -- ${folder}
      WORKING_DIRECTORY ${source}
      OUTPUT_VARIABLE listed
      ERROR_VARIABLE error
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "git could not list the tracked files of ${source}/${folder}: ${error}")
    endif()
    string(REGEX REPLACE "\n$" "" listed "${listed}")
    if(listed MATCHES ";")
      message(FATAL_ERROR "A tracked file under ${folder}/ has \";\" in its name: ${listed}")
    endif()
    string(REPLACE "\n" ";" listed "${listed}")
    set(files)
    foreach(path IN LISTS listed)
      if(path MATCHES "^\"")
        message(FATAL_ERROR "A tracked file under ${folder}/ has a name git quotes: ${path}")
      endif()
      # A tracked file deleted from the folder is not in the tree any more.
      if(EXISTS ${source}/${path} AND NOT IS_DIRECTORY ${source}/${path})
        string(LENGTH "${folder}/" prefix)
        string(SUBSTRING "${path}" ${prefix} -1 path)
        list(APPEND files ${path})
      endif()
    endforeach()
  else()
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${source}/${folder}
         ${source}/${folder}/*)
  endif()
  list(FILTER files EXCLUDE REGEX "(^|/)expected/")
  list(SORT files)
  set(${result} ${files} PARENT_SCOPE)
endfunction()

# Installs the files kelvora_tree_files finds under <folder> into <destination>, relative to the
# install prefix, in the folders they are in; for install(CODE).
function(kelvora_install_tree_files source folder destination)
  kelvora_tree_files(${source} ${folder} files)
  foreach(file IN LISTS files)
    get_filename_component(parent "${file}" DIRECTORY)
    file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${destination}/${parent}" TYPE FILE
         FILES "${source}/${folder}/${file}")
  endforeach()
endfunction()

# Sets <result> to the time the packaged files carry, in seconds since 1970: SOURCE_DATE_EPOCH
# when it is set, else the time of the last commit, else (no git) the newest of <files>; so the
# same tree gives the same archive, byte for byte.
function(kelvora_source_date_epoch source files result)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch $ENV{SOURCE_DATE_EPOCH})
  elseif(EXISTS ${source}/.git)
    find_program(KELVORA_GIT git)
    execute_process(
      COMMAND ${KELVORA_GIT} log -1 --format=%ct
      WORKING_DIRECTORY ${source}
      OUTPUT_VARIABLE epoch
      OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "git could not tell the time of the last commit in ${source}")
    endif()
  else()
    set(epoch 0)
    foreach(file IN LISTS files)
      file(TIMESTAMP ${file} time "%s" UTC)
      if(time GREATER epoch)
        set(epoch ${time})
      endif()
    endforeach()
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: ${epoch}")
  endif()
  # A zip file's times start in 1980.
  if(epoch LESS 315532800)
    set(epoch 315532800)
  endif()
  set(${result} ${epoch} PARENT_SCOPE)
endfunction()
