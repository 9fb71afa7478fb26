# The version header kelvora_version.h, for any target that links kelvora_version. It carries
# PROJECT_VERSION from project(VERSION), so the version is written down in one place only.
foreach(part MAJOR MINOR PATCH)
  set(KELVORA_VERSION_${part} ${PROJECT_VERSION_${part}})
  if(KELVORA_VERSION_${part} STREQUAL "")
    set(KELVORA_VERSION_${part} 0)  # project(VERSION 1.2) leaves the patch number unset
  endif()
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in
               ${PROJECT_BINARY_DIR}/generated/version/kelvora_version.h @ONLY)
add_library(kelvora_version INTERFACE)
target_include_directories(kelvora_version INTERFACE ${PROJECT_BINARY_DIR}/generated/version)
