# What `cmake --install` puts under a prefix: the library and its headers, the
# default profile and the JSON Schema of profiles (share/tarnwick), the
# command-line tool, the host where it is the deliverable (the 32-bit build),
# a `tarnwick` package configuration for find_package (the target
# tarnwick::Tarnwick_helper) and a pkg-config file for the library.
include(CMakePackageConfigHelpers)

set(TARNWICK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/tarnwick)
set(TARNWICK_DATA_DIR ${CMAKE_INSTALL_DATADIR}/tarnwick)

install(TARGETS Tarnwick_helper EXPORT tarnwick_targets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/textprep/include/tarnwick_helper.h
              ${PROJECT_BINARY_DIR}/textprep/include/tarnwick_helper_version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The default profile, which the library also holds compiled in, as a file:
# the starting point of a profile author's own.
install(FILES ${PROJECT_SOURCE_DIR}/textprep/default_profile.json DESTINATION ${TARNWICK_DATA_DIR})
file(GLOB schemas ${PROJECT_SOURCE_DIR}/textprep/include/*.json)
if(schemas)
  install(FILES ${schemas} DESTINATION ${TARNWICK_DATA_DIR})
endif()

if(TARGET tarnwick_cli)
  install(TARGETS tarnwick_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  install(TARGETS brivox_trel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(EXPORT tarnwick_targets NAMESPACE tarnwick:: FILE tarnwick-targets.cmake
        DESTINATION ${TARNWICK_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/tarnwick-config.cmake.in
  ${PROJECT_BINARY_DIR}/tarnwick-config.cmake
  INSTALL_DESTINATION ${TARNWICK_CMAKE_DIR}
  PATH_VARS TARNWICK_DATA_DIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/tarnwick-config-version.cmake
  COMPATIBILITY ${TARNWICK_COMPATIBILITY})
install(FILES ${PROJECT_BINARY_DIR}/tarnwick-config.cmake
              ${PROJECT_BINARY_DIR}/tarnwick-config-version.cmake
        DESTINATION ${TARNWICK_CMAKE_DIR})

# The pkg-config file names its folders from its own place, so the installed
# tree can be moved.
file(RELATIVE_PATH TARNWICK_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${PROJECT_SOURCE_DIR}/cmake/tarnwick_helper.pc.in
               ${PROJECT_BINARY_DIR}/tarnwick_helper.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tarnwick_helper.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
