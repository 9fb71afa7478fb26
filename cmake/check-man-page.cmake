# Checks that kelvora-cli's manual page and its --help list the same options, so that neither
# drifts when an option is added:
#   cmake -DCLI=path/to/kelvora-cli -DPAGE=docs/man/kelvora-cli.1.in -P check-man-page.cmake
cmake_minimum_required(VERSION 3.25)

# The options written in a text: "-y", "--yes", ... each after a blank, a comma or a bracket.
function(options_in text result)
  string(REPLACE "[" " " text "${text}")  # a bracket in a CMake list would join its items
  string(REGEX MATCHALL "[ \t\n,]--?[a-z][a-z-]*" found "${text}")
  set(options)
  foreach(match IN LISTS found)
    string(SUBSTRING "${match}" 1 -1 option)
    list(APPEND options ${option})
  endforeach()
  list(REMOVE_DUPLICATES options)
  set(${result} ${options} PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${CLI} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CLI} --help failed: ${status}")
endif()
file(READ ${PAGE} page)
string(REPLACE "\\-" "-" page "${page}")  # roff writes a hyphen-minus as \-
# The page's options are those of its SYNOPSIS and OPTIONS sections, not of its examples.
string(REGEX MATCHALL "\n\\.SH (SYNOPSIS|OPTIONS)\n[^\n]*(\n[^.][^\n]*|\n\\.[^S][^\n]*)*" sections
       "${page}")
set(page "${sections}")

options_in("${help}" help_options)
options_in("${page}" page_options)
if(NOT help_options)
  message(FATAL_ERROR "no option found in the output of --help:\n${help}")
endif()
foreach(option IN LISTS help_options)
  if(NOT option IN_LIST page_options)
    message(SEND_ERROR "the manual page does not describe ${option}, which --help lists")
  endif()
endforeach()
foreach(option IN LISTS page_options)
  if(NOT option IN_LIST help_options)
    message(SEND_ERROR "the manual page describes ${option}, which --help does not list")
  endif()
endforeach()
message(STATUS "options in --help and the manual page: ${help_options}")
