# GoogleTest for the Windows tests: Debian ships its source (the googletest
# package, /usr/src/googletest), built here with the cross compiler. The
# targets are gtest and gtest_main, as in GoogleTest's own build.
set(TARNWICK_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source folder")
if(NOT EXISTS ${TARNWICK_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest source in ${TARNWICK_GOOGLETEST_SOURCE} "
                      "(Debian package googletest; tools/install-deps.sh test installs it)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${TARNWICK_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest
                 EXCLUDE_FROM_ALL SYSTEM)
