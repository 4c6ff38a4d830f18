// Tests of the heading-line writer: parameters, placed pieces, cuts, and
// the lines written for a range of template lines.
#include "har/wrparl.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

struct LineCase {
  const char* format;
  std::int32_t linlen;
  std::string expected;
};

TEST(Wrparl, LinesOfTheTable) {
  const std::array<std::string, 5> pars = {"12", "abcdef", "", "xyz", "q"};
  const std::array<std::int32_t, 5> lenpar = {2, 3, 0, 3, 1};
  const std::vector<LineCase> cases = {
      // Parameters: replaced with their first lenpar characters; the blank
      // after the digits stays; a number beyond numpar (4 here) is text.
      {"Page %1 of this Display file", 40, "Page 12 of this Display file"},
      {"Page %1", 40, "Page 12"},
      {"%2 and %3 end", 40, "abc and  end"},
      {"Page %7 and %5 here", 40, "Page %7 and %5 here"},
      {"%1x %0 % 100%", 40, "%1x %0 % 100%"},
      // Pieces: left, centre (column (linlen - length) / 2 from 0), right
      // (ending at the line width; the line is cut to width - 1).
      {"%L(left%L)%R(right%R)", 20, "left" + std::string(11, ' ') + "righ"},
      {"%L(left%L)%R(right %R)", 20, "left" + std::string(10, ' ') + "right"},
      {"%C(abc%C)", 21, std::string(9, ' ') + "abc"},
      {"x%C(mid%C)y", 11, "xy  mid"},
      {"%R(R %R)abc", 10, "abc     R"},
      // A left piece is looked for first, then a centred one, then a right
      // one, then a parameter: text before the piece found is plain.
      {"%C(%L(ab%L)cd%C)", 12, "%C(abcd%C)"},
      {"Page %1 %R(end %R)", 30, "Page %1" + std::string(19, ' ') + "end"},
      {"%R(%1 %R)%L(x%L)", 12, "%R(%1 %R)x"},
      {"%R(Page %1 %R)", 20, std::string(12, ' ') + "Page 12"},
      // Text after a right piece stops at the piece.
      {"%R(RR %R)abcdefghij", 10, "abcdefgRR"},
      // Openings without a close, too near the end, and empty pieces.
      {"%L(abc", 40, "%L(abc"},
      {"%L(ab", 40, "%L(ab"},
      {"x%L(%L)y", 40, "xy"},
      // Cut to width - 1.
      {"", 10, ""},
      {"   ", 10, ""},
  };
  for (const LineCase& c : cases) {
    std::string errmes(70, ' ');
    EXPECT_EQ(wrparl_line(c.format, pars, 4, lenpar, c.linlen, errmes), c.expected) << c.format;
  }
  std::string errmes(70, ' ');
  EXPECT_EQ(wrparl_line(std::string(200, '+'), pars, 4, lenpar, 80, errmes), std::string(79, '+'));
}

TEST(Wrparl, WritesTheRangeOfLinesOnTheUnit) {
  testing_child::start_run_state();
  filetest::standard_switches();
  const std::vector<std::string> lines = {"first %1", "", "third %1 line", "not written"};
  const std::array<std::string, 1> pars = {"7"};
  const std::array<std::int32_t, 1> lenpar = {1};
  std::string errmes(70, ' ');
  const std::string out = filetest::terminal_of([&] { wrparl(0, 4, lines, 1, 3, pars, 1, lenpar, 80, errmes); });
  EXPECT_EQ(out, " first 7\n \n third 7 line\n");
  EXPECT_EQ(filetest::terminal_of([&] { wrparl(0, 4, lines, 3, 2, pars, 1, lenpar, 80, errmes); }), "");
}

}  // namespace
}  // namespace hv
