// What GoogleTest programs add to the framework-free checkers of this folder:
// a fault as an assertion result, and the end of a main for a suite that
// must run.
#ifndef TESTS_SUPPORT_GTEST_SUPPORT_H_
#define TESTS_SUPPORT_GTEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

namespace test_support {

// EXPECT_TRUE(NoFault(check)) fails with the checker's description.
inline ::testing::AssertionResult NoFault(const std::optional<std::string>& fault) {
  if (!fault) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << *fault;
}

// RUN_ALL_TESTS, except that a run in which no test ran (a filter that
// matches nothing, a suite that lost its tests) fails instead of passing.
inline int RunAllTestsRequiringSome() {
  const int status = RUN_ALL_TESTS();
  if (::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
    std::fprintf(stderr, "no test ran\n");
    return 1;
  }
  return status;
}

}  // namespace test_support

#endif  // TESTS_SUPPORT_GTEST_SUPPORT_H_
