// Checks that the library and the test harness are wired together.
#include <gtest/gtest.h>
TEST(Build, HarnessRuns) { SUCCEED(); }
