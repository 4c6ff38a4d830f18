// Tests of the marking of the coefficients, mappings and variables of a
// stretch of a token stream.
#include "model/object_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing_child.h"
#include "model/token_test_support.h"

namespace hv {
namespace {

using tokentest::cells;
using tokentest::msg;

// C(2)(i1) + C(2)(j1+1) * V(1)(np3-1(i1)) - SQRT(C(4)(m1(i2)))
const std::vector<std::string> kStream =
    cells("[C2__][I1__][O+__][C2__][J1__][o1__][O*__][V1__][n3__][o-1_][I1__][O-__][fSQR][*T__][O(__]"
          "[C4__][m1__][I2__][O)__]");

std::vector<std::string> marks(std::vector<std::string> arr, std::int32_t start, std::int32_t end, const char* kind) {
  std::string e = msg();
  const TokenStore st{0, static_cast<std::int32_t>(kStream.size()), kStream};
  mqtoix(st, start, end, kind, "y", arr, e);
  return arr;
}

TEST(ObjectMarks, MarksEachKindAndKeepsEarlierMarks) {
  testing_child::start_run_state();
  const auto n = static_cast<std::int32_t>(kStream.size());
  using V = std::vector<std::string>;
  // Coefficient 2 occurs twice; the mark of coefficient 1 from an earlier
  // call stays.
  EXPECT_EQ(marks({"y", " ", " ", " ", " "}, 1, n, "rv"), (V{"y", "y", " ", "y", " "}));
  // Mappings with and without an offset.
  EXPECT_EQ(marks({" ", " ", " "}, 1, n, "mp"), (V{"y", " ", "y"}));
  EXPECT_EQ(marks({" ", " "}, 1, n, "vv"), (V{"y", " "}));
  // Only the stretch counts; a stretch without the kind changes nothing.
  EXPECT_EQ(marks({" ", " ", " ", " "}, 4, 7, "rv"), (V{" ", "y", " ", " "}));
  EXPECT_EQ(marks({" ", " "}, 8, 11, "rv"), (V{" ", " "}));
  // The mark is fitted to the entry's length.
  EXPECT_EQ(marks({"nn", "nn"}, 8, 11, "vv"), (V{"y ", "nn"}));
}

TEST(ObjectMarks, Stops) {
  HV_EXPECT_EXIT_CAPTURED(
      {
        testing_child::start_run_state();
        marks({" "}, 1, 3, "rv");
      },
      4, "number");
  EXPECT_NE(testing_child::read_captured("number").out.find("E-TKINT out of range"), std::string::npos);
  // A stretch that begins beyond its end still reads its first token.
  HV_EXPECT_EXIT_CAPTURED(
      {
        testing_child::start_run_state();
        marks({" ", " "}, 5, 4, "rv");
      },
      4, "start");
  EXPECT_NE(testing_child::read_captured("start").out.find("E-MAXPOS too small"), std::string::npos);
}

}  // namespace
}  // namespace hv
