# tarnwick_version_resource(TARGET DESCRIPTION): gives the Windows program or
# library TARGET a VERSIONINFO resource with the project's version, the
# description and the file's own name (one .rc per target, from
# version_resource.rc.in).
function(tarnwick_version_resource target description)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(TARNWICK_RC_FILE_TYPE VFT_APP)
  else()
    set(TARNWICK_RC_FILE_TYPE VFT_DLL)
  endif()
  set(TARNWICK_RC_DESCRIPTION "${description}")
  set(TARNWICK_RC_INTERNAL_NAME "${target}")
  # The file name is known at generation time only.
  set(TARNWICK_RC_ORIGINAL_FILENAME "$<TARGET_FILE_NAME:${target}>")
  set(configured ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc.in)
  set(resource ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version_resource.rc.in ${configured} @ONLY)
  file(GENERATE OUTPUT ${resource} INPUT ${configured})
  target_sources(${target} PRIVATE ${resource})
endfunction()
