// Comparing lists of TextPair in tests; TextPair has no equality of its own.
#ifndef TARNWICK_TESTS_TEXTPREP_TEXT_PAIRS_H_
#define TARNWICK_TESTS_TEXTPREP_TEXT_PAIRS_H_

#include <gtest/gtest.h>

#include <vector>

#include "tarnwick_helper.h"

namespace tarnwick_helper {

using Pairs = std::vector<TextPair>;

inline void ExpectPairs(const Pairs& actual, const Pairs& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].key, expected[i].key) << i;
    EXPECT_EQ(actual[i].value, expected[i].value) << i;
  }
}

}  // namespace tarnwick_helper

#endif  // TARNWICK_TESTS_TEXTPREP_TEXT_PAIRS_H_
