// Helpers of the manual-reference unit tests: death-test bodies whose
// terminal output is matched, and the matcher of a stop's error return.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace hv::manref::testing {

// Runs `body` in a death-test child with standard output sent to standard
// error, where the death test matches it.
inline void in_child(const std::function<void()>& body) {
  std::fflush(stdout);
  dup2(STDERR_FILENO, STDOUT_FILENO);
  body();
}

// The error return of a stop: the routine's name and the message.
inline ::testing::Matcher<const std::string&> stopped(std::string_view routine,
                                                      std::string_view message) {
  using ::testing::HasSubstr;
  return ::testing::AllOf(HasSubstr("ERROR RETURN FROM ROUTINE:"), HasSubstr(std::string(routine)),
                          HasSubstr(std::string(message)));
}

}  // namespace hv::manref::testing
