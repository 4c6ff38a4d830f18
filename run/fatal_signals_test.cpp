/*
 * Raises three of the handled signals, each through the exit-capturing macro, and checks for
 * status 4 and the two report lines on standard error.
 */
#include "run/fatal_signals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

#include "core/testing_child.h"

namespace hv {
namespace {

using ::testing::HasSubstr;

TEST(FatalSignals, BacktraceOnStandardErrorAndStatus4) {
  for (int sig : {SIGSEGV, SIGFPE, SIGABRT}) {
    // The signal number keeps the tags apart, so each round reads back its own captured output.
    const std::string tag = "sig" + std::to_string(sig);
    HV_EXPECT_EXIT_CAPTURED(
        {
          install_fatal_signal_handlers();
          std::raise(sig);
        },
        4, tag);
    const std::string err = testing_child::read_captured(tag).err;
    EXPECT_THAT(err, HasSubstr("Program received signal SIG"));
    EXPECT_THAT(err, HasSubstr("Backtrace for this error:\n"));
  }
}

}  // namespace
}  // namespace hv
