// Tests of the initial values of the run-wide state records.
#include "core/state.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(State, InitialValues) {
  const Hvbas1Variables v;
  EXPECT_EQ(v.cmdfil, std::string(512, '\0'));  // texts start with code 0
  EXPECT_EQ(v.iomsgstring, std::string(1024, ' '));
  EXPECT_EQ(v.writehav2char, 'n');
  EXPECT_EQ(v.writehav3char, 'y');
  EXPECT_TRUE(v.writesparseha);
  EXPECT_FLOAT_EQ(v.sparsehamaxfraction, 0.4f);
  EXPECT_TRUE(v.checkwithhvarrpos);
  EXPECT_TRUE(v.putcv_write_log_report);
  // The text is held at a fixed width of 3, so "no" comes back with one trailing blank; comparing
  // with "no" alone would fail.
  EXPECT_EQ(v.compresssu24a, "no ");
  EXPECT_EQ(v.increasemmnzratesu24, "veryfast");
  EXPECT_EQ(v.mgmnzworkfile.substr(0, 10), "hvxxx.w5k ");
  EXPECT_EQ(v.mgmnzworkfile.size(), 512u);
  EXPECT_TRUE(v.hvcontinuerun);
  EXPECT_FALSE(v.arithmeticproblemfatal);
  EXPECT_EQ(v.undsc[1023], std::string(6, '\0'));
  EXPECT_EQ(v.pgmaxotherwordscommandline, 20);
  Mgdebg d;
  EXPECT_EQ(d.debg.size(), 400u);
  // Switch numbers count from 1, so at(400) writes debg[399], the last element. on checks its
  // range and answers false for 401, but at does not, so its argument must lie within 1 to 400.
  d.at(400) = 3;
  EXPECT_TRUE(d.on(400));
  EXPECT_FALSE(d.on(1));
  EXPECT_FALSE(d.on(401));
}

}  // namespace
}  // namespace hv
