// Argument lists of set names and element names.
#include "har/clas.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/testing_child.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

// Collects what clas hands back, plus the terminal text in `out`. The arrays have 15 entries, so
// mmarg must not be above 15.
struct Parsed {
  std::int32_t narg = 0;
  std::array<std::int32_t, 15> arg{};
  std::array<std::string, 15> arge;
  bool syntok = false, argok = false, fndend = false;
  std::int32_t endpos = 0;
  std::string out;
};

// Parses one whole list in a fresh run state, so no test depends on faults or switches left by
// another.
Parsed parse(const std::string& line, bool argeok, bool cfchk, std::int32_t mmarg = 15) {
  testing_child::start_run_state();
  filetest::standard_switches();
  // The place in this list is the set's number: COM is 1, REG 2 and SET1 3. The expected values
  // below rest on it.
  const std::vector<std::string> sets{"COM         ", "REG         ", "SET1        "};
  Parsed p;
  std::string e(70, ' ');
  p.out = filetest::terminal_of([&] {
    clas("w", line, 10, 3, sets, argeok, mmarg, p.narg, p.arg, p.arge, p.syntok, p.argok, p.fndend, p.endpos, cfchk,
         e);
  });
  return p;
}

TEST(Clas, SetsAndElements) {
  Parsed p = parse("(SET1,\"e3\")", true, false);
  EXPECT_TRUE(p.syntok && p.argok && p.fndend);
  EXPECT_EQ(p.narg, 2);
  EXPECT_EQ(p.arg[0], 3);
  EXPECT_EQ(p.arg[1], 0);
  EXPECT_EQ(p.arge[1].substr(0, 3), "e3 ");
  // The closing bracket is the eleventh character of the line.
  EXPECT_EQ(p.endpos, 11);

  // Meaning faults are all reported and the parse goes on.
  p = parse("(\"e3\",XX,YY)", false, false);
  EXPECT_TRUE(p.syntok);
  EXPECT_FALSE(p.argok);
  EXPECT_TRUE(p.fndend);
  EXPECT_NE(p.out.find("Element names not allowed here"), std::string::npos);
  EXPECT_NE(p.out.find("Unknown set name 'XX'."), std::string::npos);
  EXPECT_NE(p.out.find("Unknown set name 'YY'."), std::string::npos);

  // Thirteen letters are one too many; the next case has twelve and just fits.
  p = parse("(\"abcdefghijklm\")", true, false);
  EXPECT_NE(p.out.find("Element names are restricted to 12 characters."), std::string::npos);
  p = parse("(\"abcdefghijkl\")", true, false);
  EXPECT_TRUE(p.argok);
  EXPECT_EQ(p.arge[0], "abcdefghijkl");
  // REG is the second argument where one is allowed.
  p = parse("(COM,REG)", true, false, 1);
  EXPECT_NE(p.out.find("Too many arguments. At most 1 are allowed."), std::string::npos);
}

TEST(Clas, ElementsWithTheirSets) {
  Parsed p = parse("(\"e3\":REG,COM)", true, true);
  EXPECT_TRUE(p.syntok && p.argok && p.fndend);
  EXPECT_EQ(p.narg, 2);
  // Minus 2 stands for an element of REG, while COM, given without an element, keeps its plain
  // number 1.
  EXPECT_EQ(p.arg[0], -2);
  EXPECT_EQ(p.arge[0].substr(0, 2), "e3");
  EXPECT_EQ(p.arg[1], 1);
  // The ")" comes where the ":" and set name are still awaited, which is a syntax fault.
  p = parse("(\"e3\")", true, true);
  EXPECT_FALSE(p.syntok);
  EXPECT_NE(p.out.find("Expected ':' and setname."), std::string::npos);
}

TEST(Clas, SyntaxFaultsShowTheWord) {
  Parsed p = parse("()", true, false);
  EXPECT_FALSE(p.syntok);
  // The line is shown with one blank in front, so the mark for column 2 is the third character.
  EXPECT_NE(p.out.find(" ()\n  ?\n Expecting a set name\n"), std::string::npos) << p.out;
  p = parse("(COM REG)", true, false);
  EXPECT_NE(p.out.find("     ?\n Expected ',' or ')'."), std::string::npos) << p.out;
  // Here the line ends after a comma, and in the next case after a set name, which gives two
  // different messages.
  p = parse("(COM,", true, false);
  EXPECT_NE(p.out.find("Expecting set/element followed by ')' to end arguments"), std::string::npos);
  p = parse("(COM", false, false);
  EXPECT_NE(p.out.find("Expecting ')' to end arguments"), std::string::npos);
}

}  // namespace
}  // namespace hv
