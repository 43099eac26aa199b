// A case of each outcome, for the runner's own test (runner_test.sh).
#include <gtest/gtest.h>
#include <windows.h>

namespace {

TEST(Sample, Passes) {}
TEST(Sample, Fails) { FAIL() << "failed on purpose"; }
TEST(Sample, Skips) { GTEST_SKIP() << "skipped on purpose"; }
TEST(Sample, OutlivesItsTime) { Sleep(60000); }

class Numbered : public testing::TestWithParam<int> {};
TEST_P(Numbered, Passes) { EXPECT_GT(GetParam(), 0); }
INSTANTIATE_TEST_SUITE_P(Kinds, Numbered, testing::Values(1, 2));

} // namespace
