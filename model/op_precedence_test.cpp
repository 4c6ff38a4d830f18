// Tests of the operator precedence table and the push of an operator's
// cells onto the operator-cell stack.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <filesystem>

#include "core/testing_child.h"
#include "model/expr_stacks.h"
#include "model/op_precedence.h"
#include "sys/fileio.h"
#include "sys/token_records.h"

namespace hv {
namespace {

class OpPrecedence : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    reset_mqstack();
  }
  // Operator and operator-cell stacks prepared; `cells` already on OESK.
  void stacks_with(const std::vector<std::string>& cells, std::int32_t capacity) {
    mqaopk("p", 4, 4, e_);
    mqaoek("p", capacity, capacity, e_);
    Mqstack& s = mqstack();
    for (std::size_t k = 0; k < cells.size(); ++k) s.oesk[k] = cells[k];
    s.tpoesk = static_cast<std::int32_t>(cells.size());
    s.tpopsk = 2;
    s.opsk[1] = "RSUM  ";
  }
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

// A full OESK grows to twice the need and keeps its cells; the operator's
// cells land behind them, blank-padded from a short array element, and
// their count goes to the operator on top of OPSK.
TEST_F(OpPrecedence, OperatorCellsPushedOntoAFullStack) {
  stacks_with({"O(  ", "XBCO", "O*  "}, 3);
  const std::vector<std::string> cells = {"S1  ", "O^", "XRSU", "I2  ", "S3  "};
  const TokenStore mem{0, 5, cells};
  mqpsop(mem, 2, 3, e_);
  Mqstack& s = mqstack();
  EXPECT_EQ(s.mmoesk, 8);
  EXPECT_EQ(std::vector<std::string>(s.oesk.begin(), s.oesk.begin() + 4),
            (std::vector<std::string>{"O(  ", "XBCO", "O*  ", "O^  "}));
  EXPECT_EQ(s.tpoesk, 4);
  EXPECT_EQ(s.oelsk[1], 1);
  // Three cells at once, within the capacity.
  mqpsop(mem, 3, 6, e_);
  EXPECT_EQ(s.mmoesk, 8);
  EXPECT_EQ(std::vector<std::string>(s.oesk.begin() + 4, s.oesk.begin() + 7),
            (std::vector<std::string>{"XRSU", "I2  ", "S3  "}));
  EXPECT_EQ(s.tpoesk, 7);
  EXPECT_EQ(s.oelsk[1], 3);
  // An empty stretch copies nothing and records 0 cells.
  mqpsop(mem, 4, 4, e_);
  EXPECT_EQ(s.tpoesk, 7);
  EXPECT_EQ(s.oelsk[1], 0);
}

TEST_F(OpPrecedence, OperatorCellsFromARecordFile) {
  const std::string name = (std::filesystem::path(HV_BINARY_DIR) / "op_precedence.da").string();
  fio::OpenSpec spec;
  spec.unit = 74;
  spec.name = name;
  spec.status = fio::Status::replace;
  spec.access = fio::Access::direct;
  spec.form = fio::Form::unformatted;
  spec.recl = 4;
  ASSERT_EQ(fio::open(spec), 0);
  mqptrc(74, 1, "S1  ", e_);
  mqptrc(74, 2, "XEMA", e_);
  stacks_with({}, 1);
  mqpsop(TokenStore{74, 0, {}}, 2, 3, e_);
  EXPECT_EQ(mqstack().oesk[0], "XEMA");
  EXPECT_EQ(mqstack().tpoesk, 1);
  EXPECT_EQ(mqstack().mmoesk, 1);
  fio::close(74, fio::Disposal::remove);
  // Cells beyond a memory store, or no operator on OPSK, are refused.
  const std::vector<std::string> cells = {"O*  "};
  HV_EXPECT_EXIT_CAPTURED(mqpsop(TokenStore{0, 1, cells}, 1, 3, e_), 4, "beyond");
  HV_EXPECT_EXIT_CAPTURED(
      {
        mqstack().tpopsk = 0;
        mqpsop(TokenStore{0, 1, cells}, 1, 2, e_);
      },
      4, "no-operator");
  EXPECT_NE(testing_child::read_captured("no-operator").out.find("MQPSOP"), std::string::npos);
}

}  // namespace
}  // namespace hv
