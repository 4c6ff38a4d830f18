// Every compiler-only stub reports its call and hands the error back.
#include "model/compiler_stubs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "core/textfield.h"

namespace hv {
namespace {

// Calls every stub once through a table of names and lambdas, and compares the captured output and
// the returned message with the exact expected text. The variables handed over as output arguments
// are shared by the stubs and checked once after the loop, so a change made by any one of them
// shows up there.
TEST(CompilerStubs, ReportTheCallAndReturnTheError) {
  testing_child::start_run_state();
  const std::vector<std::int32_t> ints(3, 7);
  const std::vector<std::string> texts(3, "abc");
  const std::vector<char> chars(3, 'k');
  // These start with recognisable values, not defaults, so that a stub that cleared or set them
  // would be noticed.
  bool flag = true;
  std::int32_t n = 42;
  std::string line = "kept", token = "kept", type = "kept";
  struct Stub {
    const char* name;
    std::function<void(std::string&)> call;
  };
  // The names keep their padding to six characters, since the last expected line prints it. A new
  // stub needs an entry here to be covered.
  const std::vector<Stub> stubs = {
      {"MQCDFA", [&](std::string& e) { mqcdfa(1, 2, true, e); }},
      {"MQCDSC", [&](std::string& e) { mqcdsc(e); }},
      {"MQSAOR",
       [&](std::string& e) {
         mqsaor(1, 2, 3, 4, 5, 6, 7, 3, ints, ints, ints, ints, chars, ints, ints, texts, 9, 3, texts, 3, texts, e);
       }},
      {"MQSCVI", [&](std::string& e) { mqscvi(1, 3, 1, ints, ints, 3, "DCSI", ints, e); }},
      {"MQSEL ", [&](std::string& e) { mqsel(1, "line", e); }},
      {"MQSESC", [&](std::string& e) { mqsesc(true, flag, e); }},
      {"MQSGNL", [&](std::string& e) { mqsgnl(1, true, flag, line, n, e); }},
      {"MQSGNT", [&](std::string& e) { mqsgnt(true, type, n, token, n, e); }},
      {"MQSGSC", [&](std::string& e) { mqsgsc(";", true, false, flag, flag, e); }},
      {"MQSME ", [&](std::string& e) { mqsme(1, 2, e); }},
      {"MQSSE ", [&](std::string& e) { mqsse(1, 2, e); }},
      {"MQSSNM", [&](std::string& e) { mqssnm(1, 2, e); }},
      {"MQTTK9", [&](std::string& e) { mqttk9(20, 3, "TK", ints, 1, ints, ints, texts, n, e); }},
      {"MQCNSI", [&](std::string& e) { mqcnsi(e); }},
      {"MQINCP", [&](std::string& e) { mqincp(1, 2, "PAR", e); }},
      {"MQTMO ", [&](std::string& e) { mqtmo(20, 3, "MO", ints, 1, 2, ints, n, e); }},
  };
  for (const Stub& s : stubs) {
    // The message is a fixed field of 70 characters, so the comparison below also covers the
    // blanks after the text.
    std::string e(70, ' ');
    ::testing::internal::CaptureStdout();
    s.call(e);
    const std::string out = ::testing::internal::GetCapturedStdout();
    // "MQSEL " has its last non-blank at index 4, so 5 characters remain: "MQSEL".
    const std::string trimmed = std::string(s.name).substr(0, std::string(s.name).find_last_not_of(' ') + 1);
    EXPECT_EQ(out, " \n  Subroutine '" + trimmed +
                       "' should not be called in this setting.\n"
                       " \n   (ERROR RETURN FROM ROUTINE: HVNCAL)\n   (E-Routine should not be called)\n"
                       "   (ERROR RETURN FROM ROUTINE: " +
                       s.name + ")\n")
        << s.name;
    EXPECT_EQ(e, tf_fit("E-Routine should not be called", 70)) << s.name;
  }
  // Other arguments are left as they were.
  EXPECT_TRUE(flag);
  EXPECT_EQ(n, 42);
  EXPECT_EQ(line + token + type, "keptkeptkept");
}

}  // namespace
}  // namespace hv
