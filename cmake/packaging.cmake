# Kelvora's files beside the programs, installed where the platform expects them, and its
# packages:
#   Linux:  cmake --build build/dev --target package        -> kelvora_VERSION_ARCH.deb
#   MinGW:  cmake --build build/mingw --target windows-zip  -> kelvora-VERSION-windows-x64.zip
# Every name and page takes its version from project(VERSION).

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows-zip.cmake)
  return()
endif()

set(KELVORA_MAINTAINER "The Kelvora developers <kelvora@example.org>")
set(KELVORA_SUMMARY "tally a bulletin-board character vote into an hourly table")
find_program(KELVORA_GZIP gzip REQUIRED)
set(KELVORA_PACKAGING_DIR ${PROJECT_BINARY_DIR}/packaging)

# Compresses a generated file for Debian: maximum compression and no name or time stamp inside,
# so the same sources give the same bytes.
function(kelvora_gzip source target)
  get_filename_component(name ${source} NAME)
  set(copy ${KELVORA_PACKAGING_DIR}/gz/${name})
  add_custom_command(
    OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND ${KELVORA_GZIP} -9nf ${copy}
    DEPENDS ${source}
    VERBATIM)
  set(${target} ${copy}.gz PARENT_SCOPE)
endfunction()

# Dates for the manual pages and the changelog; SOURCE_DATE_EPOCH fixes them when it is set.
string(TIMESTAMP KELVORA_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP KELVORA_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

# The copyright file in Debian's machine-readable form, with the licence from LICENSE.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
set(KELVORA_LICENSE_TEXT "")
set(in_body FALSE)
foreach(line IN LISTS license_lines)
  if(line MATCHES "^Copyright \\(c\\) (.*)$")
    set(KELVORA_COPYRIGHT ${CMAKE_MATCH_1})
    set(in_body TRUE)
  elseif(in_body)
    if(line STREQUAL "")
      set(line ".")  # an empty line inside a field is written " ."
    endif()
    string(APPEND KELVORA_LICENSE_TEXT " ${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "^ \\.\n" "" KELVORA_LICENSE_TEXT "${KELVORA_LICENSE_TEXT}")
string(STRIP "${KELVORA_LICENSE_TEXT}" KELVORA_LICENSE_TEXT)
set(KELVORA_LICENSE_TEXT " ${KELVORA_LICENSE_TEXT}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${KELVORA_PACKAGING_DIR}/copyright
               @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${KELVORA_PACKAGING_DIR}/changelog
               @ONLY)
kelvora_gzip(${KELVORA_PACKAGING_DIR}/changelog changelog_gz)

set(man_pages kelvora-cli)
if(KELVORA_BUILD_GUI)
  list(APPEND man_pages kelvora)
endif()
set(packaging_outputs ${changelog_gz})
foreach(page IN LISTS man_pages)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.1.in ${KELVORA_PACKAGING_DIR}/${page}.1
                 @ONLY)
  kelvora_gzip(${KELVORA_PACKAGING_DIR}/${page}.1 page_gz)
  install(FILES ${page_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  list(APPEND packaging_outputs ${page_gz})
endforeach()
add_custom_target(kelvora_packaging_files ALL DEPENDS ${packaging_outputs})
if(KELVORA_BUILD_TESTS)
  add_test(NAME man_page_lists_the_options_of_help
           COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:kelvora-cli>
                   -DPAGE=${PROJECT_SOURCE_DIR}/docs/man/kelvora-cli.1.in
                   -P ${CMAKE_CURRENT_LIST_DIR}/check-man-page.cmake)
endif()

install(FILES ${KELVORA_PACKAGING_DIR}/copyright ${changelog_gz} ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/ja/guide.md ${PROJECT_SOURCE_DIR}/docs/ja/guide.html
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/ja)
# The sample's tracked files, listed when they are installed (tree-files.cmake).
install(CODE "include(\"${CMAKE_CURRENT_LIST_DIR}/tree-files.cmake\")
kelvora_install_tree_files(\"${PROJECT_SOURCE_DIR}\" examples ${CMAKE_INSTALL_DOCDIR}/examples)")

if(KELVORA_BUILD_GUI)
  set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${PROJECT_SOURCE_DIR}/data/kelvora.svg DESTINATION ${icons}/scalable/apps)
  install(CODE "include(\"${CMAKE_CURRENT_LIST_DIR}/tree-files.cmake\")
kelvora_install_tree_files(\"${PROJECT_SOURCE_DIR}\" data/icons/hicolor ${icons})")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvora)
set(CPACK_PACKAGE_VENDOR "The Kelvora developers")
set(CPACK_PACKAGE_CONTACT ${KELVORA_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${KELVORA_SUMMARY})
set(CPACK_PACKAGE_DESCRIPTION
    "Kelvora reads the thread logs of a character popularity vote held on a Japanese\n"
    "text bulletin board, gives every vote the time of day of its post and writes a\n"
    "table of how each character's votes accumulated hour by hour, ready to be\n"
    "charted. It comes as a window (kelvora) and a command (kelvora-cli), with a\n"
    "guide in Japanese.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
if(KELVORA_BUILD_GUI)
  # Qt finds its display plugins and the Japanese texts of its standard dialogs and buttons at
  # run time, so the libraries alone do not pull them in.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
endif()
# Every text Kelvora shows is Japanese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-noto-cjk)
include(CPack)
