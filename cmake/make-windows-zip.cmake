# Writes the Windows archive: one folder NAME with the programs, the sample's tracked files, the
# licence, the notices and the guide. Run by the windows-zip target (windows-zip.cmake):
#   cmake -DSOURCE=... -DSTAGE=... -DNAME=... -DZIP=... -DPROGRAMS=a.exe;b.exe -DSTRIP=...
#         -DMINGW_COPYRIGHT=... -DZIP_PROGRAM=... -DTOUCH_PROGRAM=... -P make-windows-zip.cmake
# The same tree gives the same bytes: every entry has the same time (kelvora_source_date_epoch),
# the same permissions and no owner or extra time fields, and the entries are in sorted order.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/tree-files.cmake)

set(folder ${STAGE}/${NAME})
file(REMOVE_RECURSE ${STAGE})
file(REMOVE ${ZIP})
file(MAKE_DIRECTORY ${folder})

# What comes from the tree, under its name in the archive.
set(sources)
set(documents)
kelvora_tree_files(${SOURCE} examples sample)
foreach(file IN LISTS sample)
  list(APPEND sources ${SOURCE}/examples/${file})
  list(APPEND documents examples/${file})
endforeach()
list(APPEND sources ${SOURCE}/LICENSE ${SOURCE}/data/windows/THIRD-PARTY-NOTICES.txt
     ${MINGW_COPYRIGHT} ${SOURCE}/docs/ja/guide.html)
list(APPEND documents LICENSE.txt THIRD-PARTY-NOTICES.txt mingw-w64-runtime-copyright.txt
     guide-ja.html)
foreach(source document IN ZIP_LISTS sources documents)
  get_filename_component(parent ${folder}/${document} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(COPY_FILE ${source} ${folder}/${document})
endforeach()
kelvora_source_date_epoch(${SOURCE} "${sources}" epoch)

set(programs)
foreach(program IN LISTS PROGRAMS)
  get_filename_component(name ${program} NAME)
  file(COPY_FILE ${program} ${folder}/${name})
  if(STRIP)
    # The symbols are for debugging the build; a user's copy is less than half the size. strip
    # writes a new time into the program's header: SOURCE_DATE_EPOCH makes it the archive's.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch} ${STRIP}
                            --strip-unneeded ${folder}/${name} COMMAND_ERROR_IS_FATAL ANY)
  endif()
  list(APPEND programs ${name})
endforeach()

set(entries)
set(paths)
foreach(file IN LISTS programs documents)
  list(APPEND entries ${NAME}/${file})
  list(APPEND paths ${folder}/${file})
endforeach()
file(CHMOD ${paths} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
foreach(program IN LISTS programs)
  file(CHMOD ${folder}/${program} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
       GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
execute_process(COMMAND ${TOUCH_PROGRAM} -d @${epoch} ${paths} COMMAND_ERROR_IS_FATAL ANY)

list(SORT entries)
string(REPLACE ";" "\n" listing "${entries}")
file(WRITE ${STAGE}/entries.txt "${listing}\n")
# -X: no owner and no extra time fields; -D: no entries for folders. A zip file holds local
# times, so UTC makes them the same wherever the archive is made.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP_PROGRAM} -X -D -q -9 ${ZIP} -@
  WORKING_DIRECTORY ${STAGE}
  INPUT_FILE ${STAGE}/entries.txt
  COMMAND_ERROR_IS_FATAL ANY)
