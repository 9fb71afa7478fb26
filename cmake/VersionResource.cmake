# kelvora_version_resource(target description): gives a Windows program a version resource
# with the version of project(VERSION).
function(kelvora_version_resource target description)
  set(KELVORA_RC_NAME ${target})
  set(KELVORA_RC_FILE ${target}.exe)
  set(KELVORA_RC_DESCRIPTION ${description})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
