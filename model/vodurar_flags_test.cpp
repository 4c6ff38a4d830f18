// The VoduRar flags of sets, subsets and coefficients as the model tables
// hold them, and the stop with the offending value shown.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "model/mqmgcom1.h"
#include "model/vodurar_flags.h"

namespace hv {
namespace {

using Flag = std::function<void(std::int32_t, char&, std::string&)>;

class VodurarFlags : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    reset_mqmgcom1();
    Mqmgcom1& m = mqmgcom1();
    // Object 1 ordinary, 2 VoduRar, 3 a value the tables must not hold.
    m.stvodurar = {'n', 'y', '?'};
    m.ssvodurar = {'n', 'y', 'x'};
    m.csvodurar = {'n', 'y', ' '};
    m.ssltsn = {1, 2, 4};
    m.ssbgsn = {3, 3, 5};
  }
  std::string e_ = std::string(70, ' ');
};

TEST_F(VodurarFlags, FlagsByNumberAndTheStop) {
  struct Case {
    const char* tag;
    Flag flag;
    std::vector<std::string> lines;  // shown before the stop of object 3
  };
  const Case cases[] = {
      {"set", mqsstp, {"PSIMCH=\"?\", SETNO=3", "E-Invalid value for STVODURAR", "MQSSTP"}},
      {"subset", mqsssp, {"PSIMCH=\"x\", SSNO=3\n", "LitSetNo=4, BigSetNo=5", "E-Invalid value for SSVODURAR"}},
      // A blank value is shown trimmed.
      {"coef", mqscsp, {"PSIMCH=\"\", CSNO=3", "E-Invalid value for CSVODURAR", "MQSCSP"}},
  };
  for (const Case& c : cases) {
    // 0 and below give "n" without a look at the tables.
    for (const auto& [n, want] : std::vector<std::pair<std::int32_t, char>>{{1, 'n'}, {2, 'y'}, {0, 'n'}, {-4, 'n'}}) {
      char got = '#';
      c.flag(n, got, e_);
      EXPECT_EQ(got, want) << c.tag << ' ' << n;
    }
    HV_EXPECT_EXIT_CAPTURED(
        {
          char got = '#';
          c.flag(3, got, e_);
        },
        4, c.tag);
    const std::string out = testing_child::read_captured(c.tag).out;
    for (const std::string& line : c.lines) EXPECT_NE(out.find(line), std::string::npos) << c.tag << ": " << line << "\n" << out;
  }
}

}  // namespace
}  // namespace hv
