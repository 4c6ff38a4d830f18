// Tests of the operator precedence table and the push of an operator's
// cells onto the operator-cell stack.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/testing_child.h"
#include "model/op_precedence.h"

namespace hv {
namespace {

class OpPrecedence : public ::testing::Test {
 protected:
  void SetUp() override { testing_child::start_run_state(); }
  std::string e_ = std::string(70, ' ');
};

TEST_F(OpPrecedence, EveryOperatorOfTheTable) {
  const std::vector<std::pair<std::vector<const char*>, std::int32_t>> table = {
      {{"^"}, 5},
      {{"RN", "VN"}, 10},
      {{"RP", "VP"}, 20},
      {{"/", "*", "SM"}, 40},
      {{"R-", "V-"}, 60},
      {{"R+", "V+", "-+", "++"}, 70},
      {{"LT", "LE", "EQ", "NE", "GT", "GE"}, 72},
      {{"NOT"}, 74},
      {{"AND"}, 76},
      {{"OR"}, 78},
      {{"ECE", "ESUM", "EMAXS", "EMINS"}, 80},
      {{"EPROD"}, 82},
      {{"RPROD"}, 88},
      {{"BCE", "RSUM", "VSUM", "VSU(", "MAXS", "MINS"}, 90},
      {{")"}, 100},
      {{"("}, 102},
      {{"ECOND"}, 105},
      {{"BCOND"}, 106},
      {{"EFARG"}, 111},
      {{"BFARG"}, 112},
      {{":="}, 113},
      {{"EALL"}, 120},
      {{"ALL"}, 130},
      {{"EEQ", "EFM", "EUD"}, 140},
      {{"BEQ", "BFM", "BUD"}, 150},
  };
  int n = 0;
  for (const auto& [ops, value] : table) {
    for (const char* op : ops) {
      EXPECT_EQ(mqprec(op, e_), value) << op;
      // The same operator in its 6-character field.
      EXPECT_EQ(mqprec(std::string(op) + std::string(6 - std::string(op).size(), ' '), e_), value) << op;
      ++n;
    }
  }
  EXPECT_EQ(n, 50);  // 5 + 17 + 11 + 7 + 8 listed, and "-+", "++"
  EXPECT_EQ(e_, std::string(70, ' '));
}

TEST_F(OpPrecedence, LengthAndUnknownOperatorStops) {
  struct Case {
    const char* tag;
    const char* op;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"leading-blank", " R+", "E-Length error for ' R+   '"},
      {"six", "ABCDEF", "E-Length error for 'ABCDEF'"},
      {"seven", "BCONDXX", "E-Length error for 'BCONDX'"},
      {"empty", "", "E-Length error for '      '"},
      {"plus", "+", "E-Unknown operator: +"},
      {"minus", "-", "E-Unknown operator: -"},
      {"isum", "ISUM", "E-Unknown operator: ISUM"},
      {"iprod", "IPROD", "E-Unknown operator: IPROD"},
      {"imaxs", "IMAXS", "E-Unknown operator: IMAXS"},
      {"imins", "IMINS", "E-Unknown operator: IMINS"},
      {"bice", "BICE", "E-Unknown operator: BICE"},
      {"lower", "rsum", "E-Unknown operator: rsum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    HV_EXPECT_EXIT_CAPTURED(mqprec(c.op, e_), 4, c.tag);
    const std::string out = testing_child::read_captured(c.tag).out;
    EXPECT_NE(out.find(c.text), std::string::npos) << out;
    EXPECT_NE(out.find("MQPREC"), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace hv
