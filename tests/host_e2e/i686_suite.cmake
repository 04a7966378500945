# The end-to-end suite against the real 32-bit brivox_trel.exe: the x86_64
# client program of the win64 build (tests/host_e2e), under wine64, starts
# this build's i686 host with this build's i686 stand-in engines. Running
# 32-bit programs here needs tools/setup-i386.sh (tools/install-deps.sh test
# runs it); run_i686_suite.sh says so when it has not been done.
set(TARNWICK_E2E_CLIENT ${PROJECT_SOURCE_DIR}/build/win64/tests/host_e2e/host_e2e_tests.exe
    CACHE FILEPATH "The x86_64 end-to-end client program (built by the win64 preset)")

add_test(NAME host_e2e_i686
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/run_i686_suite.sh ${TARNWICK_E2E_CLIENT}
          --gtest_output=xml:host_e2e_i686.xml
          $<TARGET_FILE:brivox_trel> $<TARGET_FILE:fake_engine>
          $<TARGET_FILE:fake_engine_stdcall> $<TARGET_FILE:fake_engine_without_set_volume>)
set_tests_properties(host_e2e_i686 PROPERTIES LABELS host_e2e_i686 TIMEOUT 900)
