# tarnwick_shipped_binaries(TARGET...): builds the Windows files a release
# ships so that the same source gives the same bytes, and so that every
# byte of them can be accounted for.
#
# - Their code (each TARGET and the project's libraries it is made of) is
#   compiled with debug information, which tools/release.sh moves into the
#   symbols archive, and with the source and build folders mapped to fixed
#   names, so that no folder of the building machine ends up in an object.
# - They are linked without a time stamp in the PE headers, and ld writes a
#   link map of each to link_maps/<file name>.map in the build folder: the
#   release's third-party notice is made from it and checked against it.
#
# Every MinGW build does this, the test presets' as well, so the files a test
# build ships are the release's (tests/release/reproducible_test.sh compares
# the two byte for byte); gcc makes the same code with debug information as
# without.

# The project's targets whose code goes into TARGET: itself, the object
# libraries its sources take objects from, and the static and object
# libraries it links, at any depth.
function(tarnwick_code_targets target result)
  set(found "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST found)
      continue()
    endif()
    list(APPEND found ${current})
    get_target_property(sources ${current} SOURCES)
    get_target_property(links ${current} LINK_LIBRARIES)
    string(REGEX MATCHALL "\\$<TARGET_OBJECTS:[^>]+>" object_references "${sources}")
    string(REGEX REPLACE "\\$<TARGET_OBJECTS:([^>]+)>" "\\1" used "${object_references}")
    foreach(link IN LISTS links)
      if(TARGET ${link})
        get_target_property(aliased ${link} ALIASED_TARGET)
        if(aliased)
          set(link ${aliased})
        endif()
        get_target_property(imported ${link} IMPORTED)
        get_target_property(type ${link} TYPE)
        if(NOT imported AND type MATCHES "^(STATIC|OBJECT)_LIBRARY$")
          list(APPEND used ${link})
        endif()
      endif()
    endforeach()
    list(APPEND pending ${used})
  endwhile()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

function(tarnwick_shipped_binaries)
  set(code_targets "")
  foreach(binary IN LISTS ARGN)
    tarnwick_code_targets(${binary} binary_code)
    list(APPEND code_targets ${binary_code})
  endforeach()
  list(REMOVE_DUPLICATES code_targets)
  foreach(target IN LISTS code_targets)
    # The build folder's map comes last: gcc applies the last map that
    # matches, and the build folder may lie inside the source folder.
    target_compile_options(${target} PRIVATE -g
      -ffile-prefix-map=${PROJECT_SOURCE_DIR}=/tarnwick
      -ffile-prefix-map=${PROJECT_BINARY_DIR}=/tarnwick-build)
  endforeach()

  set(map_folder ${PROJECT_BINARY_DIR}/link_maps)
  file(MAKE_DIRECTORY ${map_folder})
  foreach(binary IN LISTS ARGN)
    target_link_options(${binary} PRIVATE LINKER:--no-insert-timestamp
      LINKER:-Map=${map_folder}/$<TARGET_FILE_NAME:${binary}>.map)
  endforeach()
endfunction()
