# add_wine_gtest(TARGET LABEL [ARGS...]): one ctest, named LABEL, that runs
# the whole GoogleTest program TARGET in one wine64 process (the toolchain's
# emulator; a prefix's first start costs seconds), with ARGS after
# GoogleTest's own flags. The test runs in the build folder of the calling
# directory, which keeps the prefix; GoogleTest reports every test on its
# own and writes them as JUnit XML to LABEL.xml there.
function(add_wine_gtest target label)
  add_test(NAME ${label} COMMAND ${target} --gtest_output=xml:${label}.xml ${ARGN})
  set_tests_properties(${label} PROPERTIES LABELS ${label} TIMEOUT 600)
endfunction()
